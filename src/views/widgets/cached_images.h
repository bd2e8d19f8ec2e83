#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "support/libs/images/image_failure.h"

// What QML needs beside the image provider: the provider address of a network picture, and
// why the last load of one failed (Qt Quick's Image keeps the reason to itself).
class CachedImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The image provider's id in the engine: "image://cached/<url>".
    static inline const QString kProviderId = QStringLiteral("cached");
    // The dish photos' provider: "image://dish/<url>".
    static inline const QString kDishProviderId = QStringLiteral("dish");

    using QObject::QObject;

    Q_INVOKABLE static QUrl source(const QString &url);
    Q_INVOKABLE static QUrl dishSource(const QString &url);
    Q_INVOKABLE static QString failureOf(const QString &url);

    // Written by the provider on the UI thread. Bounded: a screen that runs for months meets
    // many broken addresses.
    static void recordFailure(const QString &url, const QString &error, ImageFailure kind);
    static void forgetFailure(const QString &url);
    // How the last load of `url` failed; a passing failure when none is known.
    static ImageFailure failureKindOf(const QString &url);
    // Whether `reason` is why a picture's last load failed.
    static bool isFailureReason(const QString &reason);

private:
    struct Failure
    {
        QString reason;
        ImageFailure kind = ImageFailure::passing;
    };

    static QHash<QString, Failure> &failures();
};
