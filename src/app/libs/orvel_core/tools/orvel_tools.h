#pragma once

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

// File and link helpers of the product core.
namespace OrvelTools {

// Prints "[ORVEL SDK] " + text to standard output, bypassing the logger.
void log(const QString &text);

// A link that does not start with "http" (any case) is appended to the base; every "///" is
// then collapsed to "//".
QString useGlobalLinkIfNeed(const QString &link, const QString &base);

// Creates the file and writes the bytes; returns the path.
QString saveFile(const QByteArray &bytes, const QString &path);

// Fetches the link (resolved against base) with a GET request over `network`.
// A status above 399 or any other failure throws an AppBuilderException.
QCoro::Task<QByteArray> loadFile(QNetworkAccessManager &network, QString base, QString link);

} // namespace OrvelTools
