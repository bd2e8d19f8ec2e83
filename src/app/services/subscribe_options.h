#pragma once

#include <QString>

// How ServiceTerminals::sendSubscribe shows itself to the staff, whom it names as its caller
// and whether a success restarts the link watch.
struct SubscribeOptions
{
    // The caller of the connect dialog and of the home screen.
    static inline const QString kSourceManual = QStringLiteral("ручной");

    bool withProgressDialog = false;
    // Names the caller in every log line and in the health metrics.
    QString source = kSourceManual;
    bool restartWatchOnSuccess = true;
    bool isShowDefaultErrors = true;
};
