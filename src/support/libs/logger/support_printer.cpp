/*
 * Formats an event as a single list entry, with a local timestamp and a short level label in front
 * of the message. Line breaks inside the message or the error are kept, so the entry may span
 * several lines of text.
 */
#include "support_printer.h"

#include <QDateTime>

QString SupportPrinter::label(LogLevel level)
{
    switch (level) {
    case LogLevel::Trace:
        return QStringLiteral("[T]");
    case LogLevel::Debug:
        return QStringLiteral("[D]");
    case LogLevel::Info:
        return QStringLiteral("[I]");
    case LogLevel::Warning:
        return QStringLiteral("[W]");
    case LogLevel::Error:
        return QStringLiteral("[E]");
    case LogLevel::Fatal:
        return QStringLiteral("[FATAL]");
    }
    return {};
}

QString SupportPrinter::timestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const qint64 micros = duration_cast<microseconds>(time.time_since_epoch()).count();
    // Rounds down for times before 1970 too, keeping the remainder within 0 to 999: -1 microsecond
    // gives -1 millisecond and 999 microseconds.
    const qint64 millis = micros >= 0 ? micros / 1000 : (micros - 999) / 1000;
    const int microPart = int(micros - millis * 1000);
    QString text =
        QDateTime::fromMSecsSinceEpoch(millis).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // Padded to three digits, so 7 microseconds after .123 reads .123007.
    if (microPart != 0)
        text += QStringLiteral("%1").arg(microPart, 3, 10, QLatin1Char('0'));
    return text;
}

QStringList SupportPrinter::log(const LogEvent &event) const
{
    QString line = timestamp(event.time) + QLatin1Char(' ') + label(event.level) +
                   QLatin1Char(' ') + event.message;
    if (event.error)
        line += QStringLiteral("  ERROR: ") + *event.error;
    return {line};
}
