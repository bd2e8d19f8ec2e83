#pragma once

#include <chrono>

// Every duration of the link supervision. The defaults are the product's (the watch period
// comes from the configuration); tests shrink them.
struct TerminalConnectionTimings
{
    std::chrono::milliseconds watchInterval{std::chrono::seconds(60)};
    // The next watch run after a failed one.
    std::chrono::milliseconds watchRetry{std::chrono::minutes(5)};
    // How long the watch may keep failing before the staff is alerted.
    std::chrono::milliseconds alertAfter{std::chrono::minutes(60)};
    // How long a ping task may take to come back over the broker.
    std::chrono::milliseconds pingEchoTimeout{std::chrono::seconds(15)};
    // Losses of the broker link closer together than this lead to one reconnect.
    std::chrono::milliseconds lostDebounce{std::chrono::seconds(2)};
    // The first reconnect retry; each later one waits twice as long, up to retryMax.
    std::chrono::milliseconds retryBase{std::chrono::seconds(2)};
    std::chrono::milliseconds retryMax{std::chrono::seconds(60)};
};
