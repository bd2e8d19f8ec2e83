#pragma once

#include <qcoro/qcorotask.h>

// The terminal link as the connect dialog needs it once a payload is stored: register the
// screen with the terminal backend, then start the subscription without waiting for it.
class TerminalPairing
{
public:
    virtual ~TerminalPairing() = default;

    // Connects with the progress dialog shown; the terminal service shows its own failures.
    virtual QCoro::Task<> sendConnect() = 0;
    // Starts the subscription (with its own progress dialog) and returns at once.
    virtual void startSubscribe() = 0;
};
