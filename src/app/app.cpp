#include "app.h"

#include <QColor>
#include <QCoreApplication>
#include <QQmlApplicationEngine>

#include "app/di.h"
#include "app/error_hooks.h"
#include "configs/config.h"
#include "support/app/app_support.h"
#include "support/app/registry.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_device.h"

QCoro::Task<> App::start(std::shared_ptr<Config> config, QStringList args,
                         QQmlApplicationEngine &engine)
{
    co_await init(std::move(config));
    Q_UNUSED(args) // the command-line pairing payload is parsed here once its record exists
    startErrorReporting();
    ErrorHooks::installEngineHook(engine);
    instanceApp(engine);
}

QCoro::Task<> App::init(std::shared_ptr<Config> config)
{
    AppSupport::color_flushbar_message = QColor(0x8F, 0xC0, 0x56);
    Registry::current().registerSingleton<Config>(std::move(config));
    setupDI();
    ErrorHooks::installMessageHook();
    service<ToolsDevice>().lockScreenLandscape();
    service<ToolsDevice>().setStatusBarDark();
    AppSupport::init();
    // Translation, build configuration, assets, auth, device name, pairing payload, terminal,
    // context store and health metrics join here, in that order, as they are built.
    co_return;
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

void App::instanceApp(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/GuestScreen/Main.qml")));
}

NavigatorKey &App::navigatorKey()
{
    return service<NavigatorKey>();
}
