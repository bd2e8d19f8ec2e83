/*
 * Converts design colours between text and a 32-bit ARGB number and swaps their alpha.
 */
#include "design_color.h"

#include <algorithm>

#include "json_format_error.h"

DesignColor DesignColor::parse(const QString &text)
{
    QString hex = text;
    // "#FF1E1E" has 7 characters and becomes "ff#FF1E1E", then "ffFF1E1E" once the "#" is gone,
    // which is opaque 0xFFFF1E1E.
    if (hex.size() == 6 || hex.size() == 7)
        hex.prepend(QStringLiteral("ff"));
    const qsizetype hash = hex.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        hex.remove(hash, 1);
    // Only plain hexadecimal digits: the number parser would also take blanks, signs and "0x".
    const bool hexOnly =
        !hex.isEmpty() && hex.size() <= 8 && std::all_of(hex.cbegin(), hex.cend(), [](QChar c) {
            const char16_t u = c.toLower().unicode();
            return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
        });
    // A lone "#" is refused too, since nothing is left after the removal.
    if (!hexOnly)
        throw JsonFormatError(QStringLiteral("Invalid colour [%1]").arg(text));
    const quint32 value = hex.toUInt(nullptr, 16);
    return DesignColor{value};
}

QString DesignColor::toText() const
{
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0'));
}

DesignColor DesignColor::withAlpha(int alpha) const
{
    // Only the low 8 bits of alpha count: 128 turns 0xFFFF1E1E into 0x80FF1E1E, and 256 acts as 0.
    return DesignColor{(argb & 0x00FFFFFFu) | (quint32(alpha & 0xFF) << 24)};
}
