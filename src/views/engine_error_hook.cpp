#include "engine_error_hook.h"

#include <QQmlEngine>
#include <QQmlError>
#include <QRegularExpression>

#include "app/error_hooks.h"
#include "views/widgets/cached_images.h"

void EngineErrorHook::install(QQmlEngine &engine)
{
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors) {
            if (!echoesLoggedPictureFailure(error))
                ErrorHooks::logUnhandled(error.toString());
        }
    });
}

bool EngineErrorHook::echoesLoggedPictureFailure(const QQmlError &error)
{
    // Qt Quick repeats the image provider's reason after the item's type: "QML Image: <reason>",
    // or "QML QQuickImage*: <reason>" for an image that declares properties of its own.
    static const QRegularExpression echo(QStringLiteral("^QML [A-Za-z_][A-Za-z0-9_]*\\*?: (.+)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = echo.match(error.description());
    return match.hasMatch() && CachedImages::isFailureReason(match.captured(1));
}
