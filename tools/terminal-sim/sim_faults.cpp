/*
 * Turns one JSON step into switches and decides which picture requests fail. apply() reads each
 * group of keys on its own, so one step can change several; a group that is absent keeps its
 * earlier setting, and "clear" is handled first so the rest of the step builds on defaults. The
 * helpers turn texts into enum values and throw std::invalid_argument on unknown ones. The
 * backends only read the result through the const getters.
 */
#include "sim_faults.h"

#include <stdexcept>
#include <string>

namespace {

// Exact, case-sensitive match. A new endpoint needs an entry in the table and in the error text
// below.
SimFaults::Endpoint endpointOf(const std::string &name)
{
    static const std::pair<const char *, SimFaults::Endpoint> names[] = {
        {"auth", SimFaults::Endpoint::auth},       {"payload", SimFaults::Endpoint::payload},
        {"connect", SimFaults::Endpoint::connect}, {"tasks", SimFaults::Endpoint::tasks},
        {"task", SimFaults::Endpoint::task},
    };
    for (const auto &[text, endpoint] : names) {
        if (name == text)
            return endpoint;
    }
    throw std::invalid_argument("fault: unknown endpoint \"" + name +
                                "\" (auth, payload, connect, tasks, task)");
}

// Modes are texts, even the numeric ones: "401" is accepted, while the number 401 is already
// refused by textAt().
SimFaults::Mode modeOf(const std::string &name)
{
    if (name == "401")
        return SimFaults::Mode::error401;
    if (name == "500")
        return SimFaults::Mode::error500;
    if (name == "503")
        return SimFaults::Mode::error503;
    if (name == "timeout")
        return SimFaults::Mode::timeout;
    if (name == "trickle")
        return SimFaults::Mode::trickle;
    if (name == "none")
        return SimFaults::Mode::none;
    throw std::invalid_argument("fault: unknown mode \"" + name +
                                "\" (401, 500, 503, timeout, trickle, none)");
}

// A missing key and a value of another type give the same error.
std::string textAt(const nlohmann::ordered_json &step, const char *key)
{
    const auto it = step.find(key);
    if (it == step.end() || !it->is_string())
        throw std::invalid_argument(std::string("fault: \"") + key + "\" must be a text");
    return it->get<std::string>();
}

} // namespace

void SimFaults::apply(const nlohmann::ordered_json &step)
{
    bool understood = false;
    // {"clear": false} does nothing and does not count as understood, so alone it ends in the
    // exception at the bottom.
    if (step.value("clear", false)) {
        *this = SimFaults();
        understood = true;
    }
    if (step.contains("endpoint")) {
        const Mode mode = modeOf(textAt(step, "mode"));
        if (mode == Mode::trickle) {
            // There is one interval for all endpoints, and leaving it out restores the default:
            // after "connect" trickles at 1000 ms, a step for "auth" without interval_ms puts both
            // at 5000 ms.
            const auto interval = step.find("interval_ms");
            if (interval != step.end() &&
                (!interval->is_number_integer() || interval->get<int>() <= 0))
                throw std::invalid_argument("fault: trickle needs \"interval_ms\" > 0");
            m_trickleIntervalMs =
                interval != step.end() ? interval->get<int>() : kDefaultTrickleIntervalMs;
        }
        // Replaces the endpoint's previous mode. Storing "none" has the same effect as having no
        // entry, since mode() falls back to it.
        m_modes.insert(endpointOf(textAt(step, "endpoint")), mode);
        understood = true;
    }
    if (step.contains("ping")) {
        const std::string ping = textAt(step, "ping");
        if (ping == "drop") {
            m_dropPingEcho = true;
        } else if (ping == "delay") {
            const auto delay = step.find("delay_ms");
            if (delay == step.end() || !delay->is_number_integer() || delay->get<int>() < 0)
                throw std::invalid_argument("fault: ping delay needs \"delay_ms\" >= 0");
            // A delay also ends an earlier drop, otherwise the echo would stay suppressed.
            m_dropPingEcho = false;
            m_pingEchoDelayMs = delay->get<int>();
        } else if (ping == "normal") {
            m_dropPingEcho = false;
            m_pingEchoDelayMs = 0;
        } else {
            throw std::invalid_argument("fault: ping must be drop, delay or normal");
        }
        understood = true;
    }
    if (step.contains("subscribe")) {
        const std::string subscribe = textAt(step, "subscribe");
        if (subscribe != "offline" && subscribe != "normal")
            throw std::invalid_argument("fault: subscribe must be offline or normal");
        m_subscribeOffline = subscribe == "offline";
        understood = true;
    }
    if (step.contains("images")) {
        const std::string images = textAt(step, "images");
        if (images == "fail") {
            const auto percent = step.find("percent");
            // The type is checked before get<int>() reads the value; both ends, 0 and 100, are
            // allowed.
            if (percent == step.end() || !percent->is_number_integer() || percent->get<int>() < 0 ||
                percent->get<int>() > 100)
                throw std::invalid_argument("fault: failing images need \"percent\" 0..100");
            m_imageFailurePercent = percent->get<int>();
        } else if (images == "normal") {
            m_imageFailurePercent = 0;
        } else {
            throw std::invalid_argument("fault: images must be fail or normal");
        }
        understood = true;
    }
    if (!understood)
        throw std::invalid_argument("fault: needs endpoint, ping, subscribe, images or clear");
}

// At 30 percent the running totals for requests 3, 4, 7 and 10 are 0, 1, 2 and 3, so 4, 7 and 10
// fail. At 0 none fails, at 100 every one from 1 on does. The product is taken in 64 bits so that
// a large request number cannot overflow.
bool SimFaults::failsImageRequest(int number) const
{
    // The count of failures up to a request grows by one exactly at the failing ones.
    return number > 0 && (qint64(number) * m_imageFailurePercent) / 100 >
                             (qint64(number - 1) * m_imageFailurePercent) / 100;
}
