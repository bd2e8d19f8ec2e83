#pragma once

#include <stdexcept>

#include <QString>

// A design-mock fetch that gave no picture, with the text shown to staff in the overlay.
class FigmaLoadError : public std::runtime_error
{
public:
    explicit FigmaLoadError(const QString &message);
};
