#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include <QObject>
#include <QString>

#include "sim_scenario.h"

class QSocketNotifier;
class SimFaults;
class SimHttpServer;
class SimPos;
class SimScreenLink;

// Drives the POS plugin: plays a scenario step by step (looping if it says so) and takes
// single commands, one JSON object a line, from standard input. Every command that changes
// the POS state publishes the new context to the connected screen.
class SimPlayer : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        SimPos &pos;
        SimScreenLink &link;
        SimFaults &faults;
        // Receives the configuration a later connect hands out; may be null.
        SimHttpServer *server = nullptr;
        std::function<void(const QString &line)> log;
    };

    explicit SimPlayer(Parts parts, QObject *parent = nullptr);

    void play(SimScenario scenario);
    void listenToStandardInput();

    // One command; a wrong one is logged and changes nothing. Returns whether it was applied.
    bool execute(const nlohmann::ordered_json &command);

private:
    void scheduleNext();
    void readStandardInput();
    void publishContext();

    Parts m_parts;
    std::optional<SimScenario> m_scenario;
    size_t m_next = 0;
    QSocketNotifier *m_stdin = nullptr;
    // Input after the last complete line.
    QByteArray m_pendingInput;
};
