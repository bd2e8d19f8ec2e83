/*
 * Replaces a message that contains a listed text with a marker naming the first matching entry;
 * other messages come back unchanged, in their original case.
 */
#include "logger_tools.h"

QStringList LoggerTools::hideLogsWithThisText;

QString LoggerTools::modifyLogMessage(const QString &message)
{
    const QString lower = message.toLower();
    for (const QString &text : std::as_const(hideLogsWithThisText)) {
        if (lower.contains(text.toLower()))
            return QStringLiteral("HIDED BY LoggerTools.collapseLogsWithThisText key[%1]")
                .arg(text);
    }
    return message;
}
