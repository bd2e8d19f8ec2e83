#pragma once

#include <stdexcept>

#include <QString>

// Bytes that are no picture, a torn picture, or one too large to decode within the memory
// the screen allows.
class ImageDecodeError : public std::runtime_error
{
public:
    explicit ImageDecodeError(const QString &message);
};
