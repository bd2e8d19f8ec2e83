#pragma once

#include <stdexcept>

#include <QString>

// A picture that decoded but could not be written to or read back from the disk cache: a full
// or failing disk, which may well clear up.
class ImageStoreError : public std::runtime_error
{
public:
    explicit ImageStoreError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};
