#pragma once

#include <exception>

// Why a picture did not load, as far as trying it again is concerned.
enum class ImageFailure {
    // The network or the disk may clear up: no connection yet, a time-out, a 5xx, a full disk.
    passing,
    // The server answered, and not with a picture (no picture format asked for, a 4xx other
    // than "try later"), or the address is none the screen fetches. The same URL fails again.
    lasting,
};

ImageFailure imageFailureOf(const std::exception &error);
