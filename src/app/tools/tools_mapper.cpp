/*
 * Formats doubles by cutting them to two fractional digits, then hands the text to the static
 * helpers of ToolsMapperDecimal for padding, grouping and dropping a zero fraction.
 */
#include "tools_mapper.h"

#include <charconv>
#include <cmath>

#include "tools_mapper_decimal.h"

QString ToolsMapper::twoAfterDot(double value) const
{
    // Adding 0.0 turns a cut -0.001 into 0 rather than "-0".
    const double cut = std::trunc(value * 100) / 100 + 0.0;
    // The largest finite double takes 309 digits in fixed notation, so the text fits.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, cut, std::chars_format::fixed);
    QString plain = QString::fromLatin1(buffer, result.ptr - buffer);
    if (std::isfinite(cut) && !plain.contains(u'.'))
        plain += QStringLiteral(".0");
    return ToolsMapperDecimal::padTwoAfterDot(plain);
}

QString ToolsMapper::roundPrice_twoAfterDot(double value) const
{
    return ToolsMapperDecimal::groupThousands(twoAfterDot(value));
}

QString ToolsMapper::roundPrice_optionalDot(double value) const
{
    return ToolsMapperDecimal::dropZeroFraction(roundPrice_twoAfterDot(value));
}
