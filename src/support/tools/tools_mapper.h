#pragma once

#include <optional>

#include <QColor>
#include <QString>
#include <QVariant>

class ToolsMapper
{
public:
    // "RRGGBB" or "AARRGGBB", with or without a leading "#"; six digits are opaque.
    static QColor asColor(const QString &text);
    // Integers and reals as reals; anything else parsed as a real after removing all blanks.
    static std::optional<double> asDoubleNullable(const QVariant &value);
};
