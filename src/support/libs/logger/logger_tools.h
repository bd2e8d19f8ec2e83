#pragma once

#include <QString>
#include <QStringList>

class LoggerTools
{
public:
    // Messages containing one of these texts (case-insensitive) are replaced by a marker.
    static QStringList hideLogsWithThisText;

    static QString modifyLogMessage(const QString &message);
};
