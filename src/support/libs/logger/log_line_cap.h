#pragma once

#include <QString>

#include "log_event.h"

// Keeps every log line within 16 KiB of UTF-8: a message (a broker body, an answer) may be
// megabytes, and each line is held by the cache, the file and the log shipping. A longer text
// keeps its beginning and ends in the marker "… [обрезано N байт]", N the bytes cut off.
class LogLineCap
{
public:
    static constexpr qsizetype kMaxLineBytes = 16 * 1024;
    // Room kept for the timestamp, the level label and the "  ERROR: " of the printed line.
    static constexpr qsizetype kFrameBytes = 64;

    // `text` within `maxBytes` bytes of UTF-8, never split inside a character.
    static QString cut(const QString &text, qsizetype maxBytes);
    // Cuts the event's message, and its error when that alone is long, so that the printed
    // line fits.
    static void apply(LogEvent &event);
};
