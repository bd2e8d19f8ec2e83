#pragma once

#include <optional>

#include <QString>

// Package information. It is never initialised in this program, so the version reads as
// absent and nothing may depend on it.
class WrapperPackageInfo
{
public:
    std::optional<QString> version() const { return std::nullopt; }
};
