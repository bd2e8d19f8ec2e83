#pragma once

#include <chrono>

// Every duration of the broker client. The defaults are the product's; tests shrink them.
struct AmqpTimings
{
    // Connection attempts before a connection failure is reported, and the pause between them.
    // Only failures to reach the broker are retried: a refused login is reported at once.
    int connectionAttempts = 5;
    std::chrono::milliseconds attemptDelay{1500};
    // Requested heartbeat; the broker may lower it. rabbitmq-c counts the connection as dead
    // after two heartbeat periods without a frame from the broker.
    std::chrono::seconds heartbeat{5};
    // How long a quiet link sleeps between two looks of the library at it (heartbeats, the
    // broker's silence); at most half the heartbeat. A delivery, a request or a stop wakes the
    // worker at once.
    std::chrono::milliseconds idleWait{1000};
    // How long the library waits for the rest of a frame once input has come. Where the worker
    // cannot be woken (Windows), also how long it waits before it looks at new requests and at
    // close.
    std::chrono::milliseconds pollInterval{50};
    // Bounds on the TCP connect, the login handshake and each request's reply.
    std::chrono::milliseconds socketTimeout{10000};
    // Bound on the orderly channel and connection close.
    std::chrono::milliseconds closeTimeout{1000};
    // How long destroying the client may wait for the worker to end; a worker that takes
    // longer (stuck in a TCP connect) finishes on its own and is deleted then.
    std::chrono::milliseconds destroyWait{200};
};
