/*
 * Carries out single start-up steps on services handed in by reference, and keeps no state in the
 * class. The PIN and file-access checks write a log line and return, so a bad setting is made
 * visible without stopping the start here. Error reporting is the one step that leaves something
 * running: a connection that turns each pushed screen into a breadcrumb.
 */
#include "app.h"

#include <QCoreApplication>

#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/start_payload.h"
#include "configs/config.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/figma/tools_figma.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/navigator_key.h"

void App::switchDebugModeOn(ServiceOrvelDebug &debug)
{
    // Switched off again once the home screen stands (homeScreenStands).
    debug.setDebugEnabled(true);
    debug.setDebugSuppressed(false);
}

std::optional<PayloadData> App::tryParsePayloadData(const QStringList &args)
{
    return StartPayload::tryParse(args);
}

void App::startErrorReporting(ErrorReporter &reporter, const DeploymentSettings &deployment,
                              NavigatorKey &navigatorKey)
{
    reporter.start(deployment.value(DeploymentSettings::errorTrackingDsn),
                   QCoreApplication::applicationVersion());
    // Navigation breadcrumbs: which screens the staff opened before an error.
    auto previous = std::make_shared<QString>(QStringLiteral("ScreenHome"));
    // The last screen name sits in a shared pointer because the lambda outlives this function and
    // must remember it between signals. With pushes of A and then B the breadcrumbs are ScreenHome
    // to A, then A to B. Passing the reporter as context ends the connection when it is destroyed,
    // so the captured reference is not used after that.
    QObject::connect(&navigatorKey, &NavigatorKey::pushRequested, &reporter,
                     [&reporter, previous](int, const QString &screen) {
                         reporter.addNavigationBreadcrumb(*previous, screen);
                         *previous = screen;
                     });
}

void App::checkFallbackSettingsPin(const Config &config)
{
    // An empty PIN stands for both a missing and a malformed setting; the has() check below tells
    // the two apart for the message.
    if (!config.fallbackSettingsPin().isEmpty())
        return;
    const QString key = QString::fromLatin1(DeploymentSettings::fallbackSettingsPin.ini);
    // The value itself is never written: it is meant to be a secret.
    if (config.deployment().has(DeploymentSettings::fallbackSettingsPin))
        logE(QStringLiteral("Резервный пинкод настроек задан неверно: настройка [%1] должна быть "
                            "из четырёх цифр")
                 .arg(key));
    else
        logE(QStringLiteral("Резервный пинкод настроек не задан: настройка [%1] отсутствует")
                 .arg(key));
}

void App::checkSettingsFileAccess(const DeploymentSettings &deployment)
{
    if (deployment.secretsReadableByOthers())
        logW(QStringLiteral("Файл настроек [%1] хранит секреты и доступен для чтения всем "
                            "пользователям: оставьте его учётной записи экрана (chmod 640)")
                 .arg(deployment.sourcePath()));
}

void App::initFigma(const DeploymentSettings &deployment, ToolsFigma &figma)
{
    QStringList missing;
    // Both keys are checked before anything is logged, so one line can name them together.
    for (const DeploymentSettings::Key &key :
         {DeploymentSettings::designMockToken, DeploymentSettings::designMockApiUrl}) {
        if (!deployment.has(key))
            missing.append(QString::fromLatin1(key.ini));
    }
    // A staff tool: an installation without it runs as usual.
    if (!missing.isEmpty())
        logI(QStringLiteral("Макет Figma недоступен: нет настроек [%1]")
                 .arg(missing.join(QStringLiteral(", "))));
    // Runs even when a setting is missing; the check above changes the log, not the flow.
    figma.init(deployment.value(DeploymentSettings::designMockToken),
               QUrl(deployment.value(DeploymentSettings::designMockApiUrl)));
}
