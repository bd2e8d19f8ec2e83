#pragma once

#include <chrono>

#include "amqp_timings.h"

// Every duration of the broker listener. The defaults are the product's; tests shrink them.
struct ServiceRabbitTimings
{
    // Pause between the connection coming up and opening the queue, so that the terminal
    // backend has finished provisioning the queue it created with the HTTP connect.
    std::chrono::milliseconds startDelay{2000};
    // Declares of a queue that is not there yet, and the pause between them.
    int queueTries = 5;
    std::chrono::milliseconds queueRetryDelay{1000};
    AmqpTimings client;
};
