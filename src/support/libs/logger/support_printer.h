#pragma once

#include "log_event.h"

// Turns one event into one line: timestamp, level label, message, "  ERROR: " + error.
class SupportPrinter : public LogPrinter
{
public:
    QStringList log(const LogEvent &event) const override;

    static QString label(LogLevel level);
    // Local time as YYYY-MM-DD HH:MM:SS.mmm, followed by three microsecond digits unless
    // the microsecond part is zero.
    static QString timestamp(std::chrono::system_clock::time_point time);
};
