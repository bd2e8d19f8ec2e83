#pragma once

#include <chrono>
#include <optional>

#include <QDateTime>
#include <QString>

// How the link's log lines show values that may be absent: the value, or "null".
namespace LogValues {

QString text(const std::optional<QString> &value);
// ISO 8601 with milliseconds.
QString time(const std::optional<QDateTime> &value);
// A duration in seconds: "60" when whole, "0.05" for the shrunk timings of tests.
QString seconds(std::chrono::milliseconds duration);

} // namespace LogValues
