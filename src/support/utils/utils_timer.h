#pragma once

#include <chrono>
#include <functional>

#include <QObject>
#include <QTimer>

// A periodic timer that calls its callback with itself on every tick.
class UtilsTimer : public QObject
{
public:
    using Callback = std::function<void(UtilsTimer &)>;

    UtilsTimer(std::chrono::milliseconds duration, Callback callback);

    std::chrono::milliseconds duration() const { return m_duration; }
    bool isActive() const { return m_timer.isActive(); }
    // Restarts the period from now.
    void start();
    void cancel();

private:
    std::chrono::milliseconds m_duration;
    Callback m_callback;
    QTimer m_timer;
};
