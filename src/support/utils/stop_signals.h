#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the stop signals a service manager, an installer or a terminal sends (SIGTERM, SIGINT)
// into a queued stop request on the UI thread. The handler only writes the signal number into
// a socket pair: no Qt call is safe inside a signal handler. Where the platform has no such
// signals, closing the window is the way to stop and this object stays silent.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    explicit StopSignals(QObject *parent = nullptr);
    // Puts the default handlers back, so a second signal during the stop ends the process.
    ~StopSignals() override;

Q_SIGNALS:
    // "SIGTERM" or "SIGINT"; emitted once per signal received.
    void stopRequested(const QString &signalName);

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};
