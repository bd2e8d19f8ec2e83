#pragma once

#include <chrono>
#include <optional>

#include <QStringList>

// Control over the throwaway broker of the test run, for the tests of an outage: stop and start
// it through its script (GS_BROKER_SCRIPT; the script takes GS_BROKER_PORT and GS_BROKER_DIR
// from the environment), or freeze it so that it holds its connections but stops answering.
// Tests that use it must not share the broker with others running at the same time.
class BrokerProcess
{
public:
    // Absent when GS_BROKER_SCRIPT is not set.
    static std::optional<BrokerProcess> fromEnvironment();

    // Runs "<script> <action>" to its end, running the event loop meanwhile so that queued
    // signals keep arriving; true when it exited with 0 in time.
    bool run(const QString &action, std::chrono::milliseconds timeout = std::chrono::seconds(90));
    // Makes the broker's TLS listener (GS_BROKER_TLS_PORT) hand the next connections another
    // certificate: "good", "other-host", "self-signed" or "expired" (see the script).
    bool serveTlsCertificate(const QString &certificate);
    // Stops and resumes the broker's process (its pid file lies in GS_BROKER_DIR).
    bool freeze();
    bool thaw();

private:
    explicit BrokerProcess(QString script);
    bool runScript(const QStringList &arguments, std::chrono::milliseconds timeout);
    bool signalBroker(int signal);

    QString m_script;
};
