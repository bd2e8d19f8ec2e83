#include "app.h"

#include <QColor>
#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "app/di.h"
#include "app/error_hooks.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_device.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "app/start_payload.h"
#include "configs/config.h"
#include "support/app/app_support.h"
#include "support/app/registry.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_device.h"
#include "views/frame_presentation_report.h"
#include "views/service/service_terminals_pairing.h"
#include "views/widgets/view_alert_presenter.h"

QCoro::Task<> App::start(std::shared_ptr<Config> config, QStringList args,
                         QQmlApplicationEngine &engine)
{
    co_await init(std::move(config));
    StartPayload::apply(tryParsePayloadData(args));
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
    co_await service<Translate>().init();
    co_await service<ServiceOrvelBuildConfig>().init();
    co_await service<ServiceAssets>().init();
    co_await service<ServiceAuth>().init();
    service<ServiceDevice>().init();
    co_await service<ServiceDevice>().getDeviceName();
    service<ServicePayloads>().init();
    service<ServiceTerminals>().init();
    service<ServiceAppContext>();
    service<ServiceConnectionHealth>().init();
    // The debug switch joins here.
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

void App::instanceApp(QQmlApplicationEngine &engine)
{
    registerAlertPresenter();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/GuestScreen/Main.qml")));
    auto *window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    initDisplayScale(window);
    if (!window)
        return;
    if (service<Config>().deployment().isOn(DeploymentSettings::reportFrames))
        new FramePresentationReport(window);
    // The root is laid out anew for every new window size; so is the scale.
    const auto rescale = [window] { initDisplayScale(window); };
    QObject::connect(window, &QWindow::widthChanged, window, rescale);
    QObject::connect(window, &QWindow::heightChanged, window, rescale);
}

void App::registerAlertPresenter()
{
    Registry &registry = Registry::current();
    auto presenter = std::make_shared<ViewAlertPresenter>(
        [] { return service<ServiceTerminals>().isOperational(); });
    registry.registerSingleton<ViewAlertPresenter>(presenter);
    registry.registerSingleton<AlertPresenter>(presenter);
    registry.registerSingleton<TerminalPairing>(std::make_shared<ServiceTerminalsPairing>());
}

void App::initDisplayScale(QQuickWindow *window)
{
    std::optional<DisplayMetrics> metrics;
    if (window)
        metrics = DisplayMetrics{window->size(), window->devicePixelRatio()};
    service<ServiceDisplayScale>().init(metrics);
}

NavigatorKey &App::navigatorKey()
{
    return service<NavigatorKey>();
}
