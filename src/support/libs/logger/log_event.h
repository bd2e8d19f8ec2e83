#pragma once

#include <chrono>
#include <optional>

#include <QString>
#include <QStringList>

enum class LogLevel { Trace, Debug, Info, Warning, Error, Fatal };

struct LogEvent
{
    LogLevel level = LogLevel::Info;
    QString message;
    // The attached error in its text form, absent when the event has none.
    std::optional<QString> error;
    std::chrono::system_clock::time_point time = std::chrono::system_clock::now();

    // What the event holds in memory, for the buffers bounded in bytes.
    qint64 heldBytes() const
    {
        return qint64(sizeof(LogEvent)) +
               qint64(sizeof(QChar)) * (message.size() + (error ? error->size() : 0));
    }
};

// One printed event: the printer's lines plus the event they came from.
struct OutputEvent
{
    QStringList lines;
    LogEvent origin;

    QString text() const { return lines.join(QLatin1Char('\n')); }
    qint64 heldBytes() const
    {
        qint64 bytes = origin.heldBytes();
        for (const QString &line : lines)
            bytes += qint64(sizeof(QChar)) * line.size();
        return bytes;
    }
};

class LogFilter
{
public:
    virtual ~LogFilter() = default;
    virtual bool shouldLog(const LogEvent &event) const = 0;
};

class LogPrinter
{
public:
    virtual ~LogPrinter() = default;
    virtual QStringList log(const LogEvent &event) const = 0;
};

class LogOutput
{
public:
    virtual ~LogOutput() = default;
    virtual void output(const OutputEvent &event) = 0;
};

// Lets every event through: no level threshold applies anywhere.
class LogFilterAll : public LogFilter
{
public:
    bool shouldLog(const LogEvent &) const override { return true; }
};
