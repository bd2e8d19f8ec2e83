#pragma once

#include <optional>

#include <QString>

// Package information: the application's version as the build stamped it.
class WrapperPackageInfo
{
public:
    // Absent when the build was given no version.
    std::optional<QString> version() const;
};
