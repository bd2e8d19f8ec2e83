#include "log_line_cap.h"

#include <algorithm>

namespace {

QString marker(qsizetype cutBytes)
{
    return QStringLiteral("… [обрезано %1 байт]").arg(cutBytes);
}

// A UTF-16 unit never takes more than three bytes of UTF-8.
bool surelyFits(qsizetype units, qsizetype maxBytes)
{
    return units * 3 <= maxBytes;
}

qsizetype utf8Size(const QString &text)
{
    return text.toUtf8().size();
}

} // namespace

QString LogLineCap::cut(const QString &text, qsizetype maxBytes)
{
    if (surelyFits(text.size(), maxBytes))
        return text;
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= maxBytes)
        return text;
    // Reserved for the longest marker this text can need, so the result never exceeds.
    qsizetype keep = std::max<qsizetype>(0, maxBytes - marker(utf8.size()).toUtf8().size());
    while (keep > 0 && (uchar(utf8.at(keep)) & 0xC0) == 0x80)
        --keep;
    return QString::fromUtf8(utf8.constData(), keep) + marker(utf8.size() - keep);
}

void LogLineCap::apply(LogEvent &event)
{
    constexpr qsizetype budget = kMaxLineBytes - kFrameBytes;
    const qsizetype errorUnits = event.error ? event.error->size() : 0;
    if (surelyFits(event.message.size() + errorUnits, budget))
        return;
    const qsizetype messageBytes = utf8Size(event.message);
    qsizetype errorBytes = event.error ? utf8Size(*event.error) : 0;
    if (messageBytes + errorBytes <= budget)
        return;
    // The error keeps at least a quarter of the line, and more when the message is short.
    if (event.error && errorBytes > budget / 4) {
        *event.error = cut(*event.error, std::max(budget / 4, budget - messageBytes));
        errorBytes = utf8Size(*event.error);
    }
    event.message = cut(event.message, budget - errorBytes);
}
