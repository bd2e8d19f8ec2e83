/*
 * Converts loosely formed input into colours and numbers, answering unusable input with an invalid
 * colour or an empty optional.
 */
#include "tools_mapper.h"

#include <QRegularExpression>

QColor ToolsMapper::asColor(const QString &text)
{
    QString hex = text;
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    // `#00FF00` becomes `FF00FF00`: the top byte is the alpha.
    if (hex.size() == 6)
        hex.prepend(QStringLiteral("FF"));
    bool ok = false;
    const uint argb = hex.toUInt(&ok, 16);
    // The size check turns away texts such as `FFF`, which parse as hexadecimal but are too short.
    if (!ok || hex.size() != 8)
        return QColor();
    return QColor::fromRgba(argb);
}

std::optional<double> ToolsMapper::asDoubleNullable(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        break;
    }
    // `1 250.5` is read as 1250.5; a text that is still no number gives nullopt, not zero.
    QString text = value.toString();
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    bool ok = false;
    const double result = text.toDouble(&ok);
    return ok ? std::optional<double>(result) : std::nullopt;
}
