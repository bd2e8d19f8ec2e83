#pragma once

#include <exception>
#include <optional>
#include <source_location>

#include <QString>

// The application's logging calls. Each looks the registered logger up at the moment of the
// call and prefixes the message with the calling function as "[Class.method] ". Call them from
// the UI thread only.
void logT(const QString &message, std::source_location where = std::source_location::current());
void logD(const QString &message, std::source_location where = std::source_location::current());
void logI(const QString &message, std::source_location where = std::source_location::current());
void logW(const QString &message, std::source_location where = std::source_location::current());
void logE(const QString &message, std::source_location where = std::source_location::current());
void logE(const QString &message, const std::exception &error,
          std::source_location where = std::source_location::current());
void logE(const QString &message, const QString &error,
          std::source_location where = std::source_location::current());

// Support code logs with a fixed tag instead of the caller: "<tag> <message>".
namespace TaggedLogger {
void info(const QString &tag, const QString &message);
void error(const QString &tag, const QString &message);
} // namespace TaggedLogger

// "Class.method" from a compiler function signature such as
// "QCoro::Task<void> ServiceRabbit::onMessage(const QByteArray&)"; namespaces, templates and
// lambda suffixes are dropped.
QString callerName(const char *functionSignature);

// The text form of an error object: the exception's type and message.
QString errorText(const std::exception &error);

// Calls of the logger itself: no caller prefix, no tag.
namespace DirectLogger {
void debug(const QString &message, const std::optional<QString> &error = std::nullopt);
void error(const QString &message);
} // namespace DirectLogger
