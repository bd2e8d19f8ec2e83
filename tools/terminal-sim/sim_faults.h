#pragma once

#include <nlohmann/json.hpp>

#include <QHash>
#include <QString>

// The switches that make the simulated backends misbehave on purpose, so the screen's error
// paths can be seen and tested. Set from a scenario step or a command line on standard input
// ({"do": "fault", ...}); see apply().
class SimFaults
{
public:
    enum class Endpoint { auth, payload, connect, tasks, task };
    // error401 refuses as a realm lockout or a changed password does; trickle answers one byte
    // of the body per trickle interval, as a slow proxy would.
    enum class Mode { none, error401, error500, error503, timeout, trickle };
    static constexpr int kDefaultTrickleIntervalMs = 5000;

    // {"endpoint": "connect", "mode": "401" | "500" | "503" | "timeout" | "trickle" | "none",
    //  "interval_ms": 5000 (trickle only)}
    // {"ping": "drop" | "delay" | "normal", "delay_ms": 20000}
    // {"subscribe": "offline" | "normal"}
    // {"images": "fail", "percent": 10} | {"images": "normal"}
    // {"clear": true} switches everything back to normal.
    // Throws std::invalid_argument naming what it did not understand.
    void apply(const nlohmann::ordered_json &step);

    Mode mode(Endpoint endpoint) const { return m_modes.value(endpoint, Mode::none); }
    bool dropPingEcho() const { return m_dropPingEcho; }
    int pingEchoDelayMs() const { return m_pingEchoDelayMs; }
    bool subscribeOffline() const { return m_subscribeOffline; }
    int trickleIntervalMs() const { return m_trickleIntervalMs; }
    // Whether the picture request with this running number (from 1) fails: exactly `percent`
    // of every hundred consecutive requests, spread evenly, so a run is repeatable.
    bool failsImageRequest(int number) const;

private:
    QHash<Endpoint, Mode> m_modes;
    bool m_dropPingEcho = false;
    int m_pingEchoDelayMs = 0;
    int m_trickleIntervalMs = kDefaultTrickleIntervalMs;
    bool m_subscribeOffline = false;
    int m_imageFailurePercent = 0;
};
