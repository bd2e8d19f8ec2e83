#pragma once

#include <optional>

#include <QColor>
#include <QString>

// A colour of the design records: 32-bit ARGB, read from "#RRGGBB" / "#AARRGGBB" texts.
struct DesignColor
{
    quint32 argb = 0;

    // The colour form: a text of 6 or 7 characters gets the alpha "ff" in front, then the
    // first "#" is dropped and the rest is read as hexadecimal. Anything else throws
    // JsonFormatError.
    static DesignColor parse(const QString &text);
    // "#" and eight lower-case hexadecimal digits.
    QString toText() const;
    QColor toQColor() const { return QColor::fromRgba(argb); }
    DesignColor withAlpha(int alpha) const;

    bool operator==(const DesignColor &) const = default;
};
