#include "app.h"

#include <QColor>
#include <QQmlApplicationEngine>

#include "app/di.h"
#include "app/error_hooks.h"
#include "app/services/service_app_context.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/start_payload.h"
#include "configs/config.h"
#include "support/app/app_support.h"
#include "support/app/registry.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_device.h"

QCoro::Task<> App::start(std::shared_ptr<Config> config, QStringList args,
                         QQmlApplicationEngine &engine)
{
    co_await init(std::move(config));
    StartPayload::apply(tryParsePayloadData(args));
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
    // Translation, build configuration, assets and auth join here, in that order, as they
    // are built.
    service<ServiceDevice>().init();
    co_await service<ServiceDevice>().getDeviceName();
    service<ServicePayloads>().init();
    // The terminal pairing store joins here.
    service<ServiceAppContext>();
    // Health metrics and the debug switch join here.
}

std::optional<PayloadData> App::tryParsePayloadData(const QStringList &args)
{
    return StartPayload::tryParse(args);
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
