/*
 * Controls the broker in two ways: through its script, run as a child process with a time limit,
 * and through signals sent to the process named in its pid file. Both report failure as false, so
 * a test has to check the result before it relies on the broker's state.
 */
#include "broker_process.h"

#include <QFile>
#include <QProcess>

#include "test_registry.h"

#ifdef Q_OS_UNIX
#include <csignal>
#endif

std::optional<BrokerProcess> BrokerProcess::fromEnvironment()
{
    const QString script = qEnvironmentVariable("GS_BROKER_SCRIPT");
    if (script.isEmpty())
        return std::nullopt;
    return BrokerProcess(script);
}

BrokerProcess::BrokerProcess(QString script)
    : m_script(std::move(script))
{}

bool BrokerProcess::run(const QString &action, std::chrono::milliseconds timeout)
{
    return runScript({action}, timeout);
}

bool BrokerProcess::serveTlsCertificate(const QString &certificate)
{
    return runScript({QStringLiteral("tls-serve"), certificate}, std::chrono::seconds(30));
}

bool BrokerProcess::runScript(const QStringList &arguments, std::chrono::milliseconds timeout)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(m_script, arguments);
    if (!process.waitForStarted())
        return false;
    // A blocking waitForFinished() here would stall the test's own event loop, and with it the
    // clients being tested.
    const bool ended =
        waitFor([&process] { return process.state() == QProcess::NotRunning; }, timeout);
    if (!ended) {
        // The kill reaches the script only, not processes it started. Waiting afterwards lets it
        // end before the QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool BrokerProcess::freeze()
{
#ifdef Q_OS_UNIX
    // SIGSTOP cannot be caught or ignored, so the process halts with its sockets open until thaw()
    // sends SIGCONT.
    return signalBroker(SIGSTOP);
#else
    return false;
#endif
}

bool BrokerProcess::thaw()
{
#ifdef Q_OS_UNIX
    return signalBroker(SIGCONT);
#else
    return false;
#endif
}

bool BrokerProcess::signalBroker(int signal)
{
#ifdef Q_OS_UNIX
    QFile pidFile(qEnvironmentVariable("GS_BROKER_DIR") + QStringLiteral("/broker.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const qint64 pid = pidFile.readAll().trimmed().toLongLong(&ok);
    // The check for a positive pid matters: kill() with 0 signals the test's own process group,
    // and with -1 every process it may signal.
    return ok && pid > 0 && ::kill(pid_t(pid), signal) == 0;
#else
    Q_UNUSED(signal);
    return false;
#endif
}
