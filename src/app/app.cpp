#include "app.h"

#include <QColor>
#include <QCoreApplication>

#include "app/di.h"
#include "app/error_hooks.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_crash_loop.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "app/start_payload.h"
#include "configs/config.h"
#include "support/app/app_support.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/figma/tools_figma.h"
#include "support/libs/logger/logger_extension.h"
#include "support/registry/registry.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_device.h"
#include "support/tools/tools_storage.h"

QCoro::Task<> App::start(std::shared_ptr<Config> config, QStringList args,
                         std::function<void()> instanceApp)
{
    co_await init(std::move(config));
    StartPayload::apply(tryParsePayloadData(args), service<ServicePayloads>());
    startErrorReporting();
    instanceApp();
    homeScreenStands();
}

QCoro::Task<> App::init(std::shared_ptr<Config> config)
{
    AppSupport::color_flushbar_message = QColor(0x8F, 0xC0, 0x56);
    checkSettingsFileAccess(config->deployment());
    Registry::current().registerSingleton<Config>(std::move(config));
    setupDI();
    checkFallbackSettingsPin();
    ErrorHooks::installMessageHook();
    service<ToolsDevice>().lockScreenLandscape();
    service<ToolsDevice>().setStatusBarDark();
    AppSupport::init(service<ToolsStorage>());
    // Before anything that might fail at start: a crash there counts too.
    service<ServiceCrashLoop>().init();
    co_await service<Translate>().init();
    co_await service<ServiceOrvelBuildConfig>().init();
    co_await service<ServiceAssets>().init();
    initFigma();
    co_await service<ServiceAuth>().init();
    service<ServiceDevice>().init();
    co_await service<ServiceDevice>().getDeviceName();
    service<ServicePayloads>().init();
    co_await service<ServiceTerminals>().init();
    service<ServiceAppContext>();
    service<ServiceCrashLoop>().restoreLastGoodContext();
    service<ServiceConnectionHealth>().init();
    switchDebugModeOn();
}

void App::switchDebugModeOn()
{
    // Switched off again once the home screen stands (homeScreenStands).
    ServiceOrvelDebug &debug = service<ServiceOrvelDebug>();
    debug.setDebugEnabled(true);
    debug.setDebugSuppressed(false);
}

std::optional<PayloadData> App::tryParsePayloadData(const QStringList &args)
{
    return StartPayload::tryParse(args);
}

void App::startErrorReporting()
{
    ErrorReporter &reporter = service<ErrorReporter>();
    reporter.start(service<Config>().deployment().value(DeploymentSettings::errorTrackingDsn),
                   QCoreApplication::applicationVersion());
    // Navigation breadcrumbs: which screens the staff opened before an error.
    auto previous = std::make_shared<QString>(QStringLiteral("ScreenHome"));
    QObject::connect(&navigatorKey(), &NavigatorKey::pushRequested, &reporter,
                     [&reporter, previous](int, const QString &screen) {
                         reporter.addNavigationBreadcrumb(*previous, screen);
                         *previous = screen;
                     });
}

void App::checkFallbackSettingsPin()
{
    const Config &config = service<Config>();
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

void App::initFigma()
{
    const DeploymentSettings &deployment = service<Config>().deployment();
    QStringList missing;
    for (const DeploymentSettings::Key &key :
         {DeploymentSettings::designMockToken, DeploymentSettings::designMockApiUrl}) {
        if (!deployment.has(key))
            missing.append(QString::fromLatin1(key.ini));
    }
    // A staff tool: an installation without it runs as usual.
    if (!missing.isEmpty())
        logI(QStringLiteral("Макет Figma недоступен: нет настроек [%1]")
                 .arg(missing.join(QStringLiteral(", "))));
    service<ToolsFigma>().init(deployment.value(DeploymentSettings::designMockToken),
                               QUrl(deployment.value(DeploymentSettings::designMockApiUrl)));
}

NavigatorKey &App::navigatorKey()
{
    return service<NavigatorKey>();
}
