#pragma once

#include <stdexcept>

#include <QString>

// A picture address the screen does not fetch: anything but an absolute http or https URL.
class ImageAddressError : public std::runtime_error
{
public:
    explicit ImageAddressError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};
