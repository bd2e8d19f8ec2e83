#pragma once

#include <stdexcept>

#include <QString>

// A record reader met a value of the wrong shape (a text where a map belongs, a colour that is
// not hexadecimal, a text style without its family). The record is rejected as a whole.
class JsonFormatError : public std::runtime_error
{
public:
    explicit JsonFormatError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};
