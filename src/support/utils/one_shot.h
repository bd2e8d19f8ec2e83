#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QObject>
#include <QTimer>

// Arms `timer` anew as a one-shot timer that runs `action` after `delay`, in `context`'s thread.
// Resetting `timer` cancels it. The action may re-arm or cancel this very timer: a fired timer
// leaves `timer` empty and is deleted only after the action returns.
void armOneShot(QObject *context, std::unique_ptr<QTimer> &timer, std::chrono::milliseconds delay,
                std::function<void()> action);
