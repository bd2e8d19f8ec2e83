/*
 * Makes price texts in a fixed order: pad the fraction, group the integer part, then perhaps drop
 * a zero fraction. Each step reads the output of the one before, and padding comes first because
 * it guarantees the dot that the later steps look for. roundByRule() and decimalPlaces() work on
 * the value itself instead.
 */
#include "tools_mapper_decimal.h"

QString ToolsMapperDecimal::padTwoAfterDot(const QString &plain)
{
    const qsizetype dot = plain.indexOf(u'.');
    if (dot < 0)
        return plain + QStringLiteral(".00");
    if (plain.size() - dot - 1 == 1)
        return plain + u'0';
    return plain;
}

QString ToolsMapperDecimal::groupThousands(const QString &twoAfterDot)
{
    const qsizetype dot = twoAfterDot.indexOf(u'.');
    QString integer = dot < 0 ? twoAfterDot : twoAfterDot.left(dot);
    const QString fraction = dot < 0 ? QString() : twoAfterDot.mid(dot + 1);
    QString sign;
    // Left in place, the sign would count as a digit and "-123.00" would become "- 123.00".
    if (integer.startsWith(u'-')) {
        sign = QStringLiteral("-");
        integer.remove(0, 1);
    }
    QString grouped;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        // A blank goes in wherever a multiple of three digits is left: "1234567" gets one at i = 1
        // (6 left) and at i = 4 (3 left), giving "1 234 567".
        if (i > 0 && (integer.size() - i) % 3 == 0)
            grouped += u' ';
        grouped += integer[i];
    }
    return sign + grouped + u'.' + fraction;
}

QString ToolsMapperDecimal::dropZeroFraction(const QString &grouped)
{
    const qsizetype dot = grouped.indexOf(u'.');
    const QString fraction = grouped.mid(dot + 1);
    if (fraction == QStringLiteral("0") || fraction == QStringLiteral("00"))
        return grouped.left(dot);
    return grouped;
}

QString ToolsMapperDecimal::twoAfterDot(const Decimal &value) const
{
    return padTwoAfterDot(value.toString());
}

QString ToolsMapperDecimal::roundPrice_twoAfterDot(const Decimal &value) const
{
    return groupThousands(twoAfterDot(value));
}

QString ToolsMapperDecimal::roundPrice_optionalDot(const Decimal &value) const
{
    return dropZeroFraction(roundPrice_twoAfterDot(value));
}

int ToolsMapperDecimal::decimalPlaces(const Decimal &value) const
{
    // 12.004 rounds to 12.00 and gives 0; 12.005 rounds to 12.01 and gives 2.
    return value.roundHalfAwayFromZero(2).isInteger() ? 0 : 2;
}

Decimal ToolsMapperDecimal::roundByRule(const Decimal &value, RoundingRule rule) const
{
    switch (rule) {
    case RoundingRule::down:
        return value.floor();
    case RoundingRule::up:
        return value.ceil();
    case RoundingRule::none:
        break;
    }
    return value;
}
