/*
 * Builds the message text for the free logging functions and sends it to the logger found in the
 * registry. The functions taking a source location add a caller prefix derived from the compiler's
 * signature, tagged calls put their tag in front, and direct calls pass the text unchanged. The
 * first two kinds also run the text through the hiding list, which direct calls bypass.
 */
#include "logger_extension.h"

#include <cstdio>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "logger.h"
#include "logger_tools.h"
#include "support/registry/registry.h"
#include "support/utils/type_name.h"

namespace {

// The logger is looked up on every call, so a newly registered one takes effect with the next
// message. With none registered, the message goes to standard error without its level or error
// text.
void dispatch(LogLevel level, const QString &message, std::optional<QString> error)
{
    Registry &registry = Registry::current();
    if (!registry.isRegistered<Logger>()) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    registry.get<Logger>().log(level, message, std::move(error));
}

// Only the message is checked against the hiding list, so a hidden message still shows which
// function logged it.
QString wrap(const QString &message, const std::source_location &where)
{
    return QLatin1Char('[') + callerName(where.function_name()) + QStringLiteral("] ") +
           LoggerTools::modifyLogMessage(message);
}

} // namespace

// Works in three passes: find the parameter list, find where the return type ends, then strip
// template arguments. For "QCoro::Task<void> ServiceRabbit::onMessage(const QByteArray&)" the
// result is "ServiceRabbit.onMessage". The cache compares pointers, not text, so the argument must
// stay valid and unchanged for the life of the thread.
QString callerName(const char *functionSignature)
{
    // Signatures are static strings, so the pointer identifies the call site's function.
    thread_local std::unordered_map<const char *, QString> cache;
    if (auto it = cache.find(functionSignature); it != cache.end())
        return it->second;

    const std::string_view sig(functionSignature);
    int angle = 0;
    // If no parenthesis is found, npos makes substr() below take the whole signature.
    size_t paren = std::string_view::npos;
    for (size_t i = 0; i < sig.size(); ++i) {
        const char c = sig[i];
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (c == '(' && angle == 0) {
            paren = i;
            break;
        }
    }
    std::string_view head = sig.substr(0, paren);
    angle = 0;
    size_t start = 0;
    // Scanning from the right, '>' opens a template list and '<' closes it, so the space in
    // "std::map<int, QString>" is not taken for the end of the return type.
    for (size_t i = head.size(); i-- > 0;) {
        const char c = head[i];
        if (c == '>')
            ++angle;
        else if (c == '<' && angle > 0)
            --angle;
        else if (c == ' ' && angle == 0) {
            start = i + 1;
            break;
        }
    }
    std::string name;
    angle = 0;
    for (char c : head.substr(start)) {
        if (c == '<')
            ++angle;
        else if (c == '>' && angle > 0)
            --angle;
        else if (angle == 0)
            name += c;
    }
    QStringList parts =
        QString::fromStdString(name).split(QStringLiteral("::"), Qt::SkipEmptyParts);
    // Keeps the last two parts: "app::net::Client::send" becomes "Client.send", while a free
    // function without a namespace keeps its single name.
    while (parts.size() > 2)
        parts.removeFirst();
    QString result = parts.join(QLatin1Char('.'));
    cache.emplace(functionSignature, result);
    return result;
}

QString errorText(const std::exception &error)
{
    // typeid on a reference to a polymorphic class gives the dynamic type, so a derived exception
    // is named by its own class.
    return typeName(typeid(error)) + QStringLiteral(": ") + QString::fromUtf8(error.what());
}

// The default location is evaluated at the call site. A helper that wraps these functions must
// pass its caller's location on, or its own name is logged.
void logT(const QString &message, std::source_location where)
{
    dispatch(LogLevel::Trace, wrap(message, where), std::nullopt);
}

void logD(const QString &message, std::source_location where)
{
    dispatch(LogLevel::Debug, wrap(message, where), std::nullopt);
}

void logI(const QString &message, std::source_location where)
{
    dispatch(LogLevel::Info, wrap(message, where), std::nullopt);
}

void logW(const QString &message, std::source_location where)
{
    dispatch(LogLevel::Warning, wrap(message, where), std::nullopt);
}

void logE(const QString &message, std::source_location where)
{
    dispatch(LogLevel::Error, wrap(message, where), std::nullopt);
}

void logE(const QString &message, const std::exception &error, std::source_location where)
{
    dispatch(LogLevel::Error, wrap(message, where), errorText(error));
}

void logE(const QString &message, const QString &error, std::source_location where)
{
    dispatch(LogLevel::Error, wrap(message, where), error);
}

void TaggedLogger::info(const QString &tag, const QString &message)
{
    // The tag is part of the checked text, so it can match the hiding list and is replaced along
    // with the message.
    dispatch(LogLevel::Info, LoggerTools::modifyLogMessage(tag + QLatin1Char(' ') + message),
             std::nullopt);
}

void TaggedLogger::error(const QString &tag, const QString &message)
{
    dispatch(LogLevel::Error, LoggerTools::modifyLogMessage(tag + QLatin1Char(' ') + message),
             std::nullopt);
}

void DirectLogger::debug(const QString &message, const std::optional<QString> &error)
{
    dispatch(LogLevel::Debug, message, error);
}

void DirectLogger::error(const QString &message)
{
    dispatch(LogLevel::Error, message, std::nullopt);
}
