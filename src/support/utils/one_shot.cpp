/*
 * Replaces the caller's timer with a freshly started one.
 */
#include "one_shot.h"

void armOneShot(QObject *context, std::unique_ptr<QTimer> &timer, std::chrono::milliseconds delay,
                std::function<void()> action)
{
    timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QTimer *armed = timer.get();
    // `timer` is captured by reference, so the caller's unique_ptr must stay in place while the
    // timer is armed.
    QObject::connect(armed, &QTimer::timeout, context, [&timer, armed, action = std::move(action)] {
        if (timer.get() == armed)
            timer.release()->deleteLater();
        action();
    });
    armed->start(delay);
}
