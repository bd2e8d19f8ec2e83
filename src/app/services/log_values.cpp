/*
 * Formats optional texts, times and durations for log lines.
 */
#include "log_values.h"

namespace LogValues {

QString text(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

QString time(const std::optional<QDateTime> &value)
{
    return value ? value->toString(Qt::ISODateWithMs) : QStringLiteral("null");
}

QString seconds(std::chrono::milliseconds duration)
{
    // Whole seconds stay integers, since QString::number(double) keeps six significant digits;
    // 1500 ms takes that path and gives "1.5".
    if (duration.count() % 1000 == 0)
        return QString::number(duration.count() / 1000);
    return QString::number(double(duration.count()) / 1000.0);
}

} // namespace LogValues
