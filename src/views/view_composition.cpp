// The views' composition root. QML makes its elements with their default constructors, and the
// window half of the start-up runs once the core is up: both take their collaborators from the
// registry here and hand them to the typed constructors, which tests call with their own.

#include <QQmlApplicationEngine>

#include "app/app_assets.h"
#include "app/di.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/service_app_context.h"
#include "app/services/service_crash_loop.h"
#include "app/services/service_dish_images.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_pairing.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "app/services/service_watchdog.h"
#include "app/tools/tools_mapper.h"
#include "app/tools/tools_mapper_decimal.h"
#include "configs/config.h"
#include "support/libs/figma/tools_figma.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/registry/registry.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_storage.h"
#include "support/utils/clock.h"
#include "views/app_window.h"
#include "views/debug/screen_debug_controller.h"
#include "views/debug/screen_debug_data_controller.h"
#include "views/debug/screen_logs_controller.h"
#include "views/figma/widget_debug_figma_controller.h"
#include "views/figma/widget_tools_figma_controller.h"
#include "views/guest_display_placement.h"
#include "views/home/anonym_panel_controller.h"
#include "views/home/client_panel_controller.h"
#include "views/home/home_screen_controller.h"
#include "views/home/idle_controller.h"
#include "views/home/profile_image_controller.h"
#include "views/order/order_controller.h"
#include "views/order/payment_dialog_controller.h"
#include "views/promo/promo_bar_controller.h"
#include "views/promo/promo_name_text.h"
#include "views/recommendation/dish_color.h"
#include "views/service/dialog_connect_controller.h"
#include "views/service/dialog_settings_pin_controller.h"
#include "views/service/dialog_status.h"
#include "views/service/staff_gate.h"
#include "views/widgets/cached_image_provider.h"
#include "views/widgets/cached_images.h"
#include "views/widgets/safe_mode_banner.h"
#include "views/widgets/view_alert_presenter.h"

namespace {

// The window's placement is registered once the window exists, after the first views.
DialogStatus registryDialogStatus()
{
    // The second and third members are one object, registered under two types. The last is a
    // lambda, so the placement is looked up when the display is asked for, not while this value is
    // built.
    return DialogStatus({service<Translate>(), service<AlertPresenter>(),
                         service<ViewAlertPresenter>(), service<ServicePayloads>(),
                         service<ServicePairing>(), service<ToolsNavigator>(),
                         [] { return service<GuestDisplayPlacement>().display(); }});
}

// A registry without the crash-loop guard (a test) shows no banner.
SafeModeBanner::Sources registrySafeModeSources()
{
    if (!Registry::current().isRegistered<ServiceCrashLoop>())
        return {};
    const ServiceCrashLoop &crashLoop = service<ServiceCrashLoop>();
    // Outside safe mode the second source stays null, and ServiceRabbit is not even looked up, so
    // it need not be registered in that case.
    if (!crashLoop.isSafeMode())
        return {&crashLoop, nullptr};
    return {&crashLoop, &service<ServiceRabbit>()};
}

} // namespace

void AppWindow::instanceApp(QQmlApplicationEngine &engine)
{
    // Comes before load(), because QML elements look the presenter up in their constructors,
    // HomeScreenController and DialogConnectController among them. Registered later, it would be
    // missing for any element made during the load.
    registerAlertPresenter();
    const Services services{service<Config>().deployment(), service<ServiceDisplayScale>(),
                            service<ServiceWatchdog>(),     service<ServiceCrashLoop>(),
                            service<ServiceRabbit>(),       service<ToolsEventBus>()};
    QQuickWindow *window = load(engine, services);
    // load() can give null. Then no placement is made or registered, while bind() still runs and
    // receives the null window.
    if (window) {
        std::shared_ptr<GuestDisplayPlacement> placement = placeOnGuestDisplay(window, services);
        // Registered before start(), so anything that start() sets off can already find the
        // placement. The registry gets the shared pointer itself, since the local one ends with
        // this block and the status dialog looks the placement up later.
        Registry::current().registerSingleton<GuestDisplayPlacement>(placement);
        placement->start();
    }
    bind(window, services);
}

void AppWindow::registerAlertPresenter()
{
    Registry &registry = Registry::current();
    const ServiceTerminals &terminals = service<ServiceTerminals>();
    // The predicate captures the terminals service by reference and asks it on each call, so the
    // presenter sees the current state and not the one at start-up. The service must therefore
    // outlive the presenter.
    auto presenter = std::make_shared<ViewAlertPresenter>(
        service<NavigatorKey>(), service<Translate>(), service<ToolsEventBus>(),
        [&terminals] { return terminals.isOperational(); });
    // One shared pointer goes in under both types, so an alert shown through the AlertPresenter
    // interface and a dialog opened through ViewAlertPresenter reach the same object. Two separate
    // instances would each know only their own dialogs.
    registry.registerSingleton<ViewAlertPresenter>(presenter);
    registry.registerSingleton<AlertPresenter>(presenter);
}

void CachedImageProvider::install(QQmlEngine &engine)
{
    // Shared by both providers, which differ only in where the file comes from. The cache is
    // looked up inside the lambda, at each decode, so installing the providers needs no registered
    // service.
    const Decode decode = [](QString path, QSize bounds) {
        return service<ImageCacheManager>().decodeFileAway(std::move(path), bounds);
    };
    // The engine takes ownership of a provider added to it, hence the bare `new` with no matching
    // delete.
    engine.addImageProvider(
        CachedImages::kProviderId,
        new CachedImageProvider(
            [](QString url) { return service<ImageCacheManager>().getSingleFile(std::move(url)); },
            decode));
    // Only URLs built with the dish provider's id pass through ServiceDishImages; the same picture
    // asked for under the other id goes straight to the image cache.
    engine.addImageProvider(
        CachedImages::kDishProviderId,
        new CachedImageProvider(
            [](QString url) { return service<ServiceDishImages>().getImageFile(std::move(url)); },
            decode));
}

StaffGate *StaffGate::create(QQmlEngine *, QJSEngine *)
{
    // QML calls this once per engine and the engine owns the result, so the gate is made without a
    // parent. A second engine would get a gate of its own over the same registered services.
    return new StaffGate(service<ViewAlertPresenter>(), service<ServicePayloads>(),
                         service<ServiceOrvelDebug>(), registryDialogStatus());
}

// QML can pass only the parent, so this constructor delegates to the typed one and fills in the
// rest. The lookups run at the moment the element is made, so each service named here must be
// registered by then. The same holds for the constructors that follow.
AnonymPanelController::AnonymPanelController(QObject *parent)
    : AnonymPanelController(service<ServiceAppContext>(), service<ServiceOrvelDesign>(),
                            service<ToolsEventBus>(), parent)
{}

ClientPanelController::ClientPanelController(QObject *parent)
    : ClientPanelController(service<ServiceAppContext>(), service<ServiceOrvelDesign>(),
                            service<Translate>(), service<ToolsMapper>(), service<ToolsEventBus>(),
                            parent)
{}

// What the start-up needs comes as one bundle from screenHomeStartupCollaborators(). The presenter
// is asked for by its concrete type, which is available only after registerAlertPresenter() has
// run.
HomeScreenController::HomeScreenController(QObject *parent)
    : HomeScreenController(service<ServiceAppContext>(), service<ServiceTerminals>(),
                           screenHomeStartupCollaborators(), service<ViewAlertPresenter>(),
                           service<ServiceDisplayScale>(), service<ToolsEventBus>(), parent)
{}

IdleController::IdleController(QObject *parent)
    : IdleController(service<ImageCacheManager>(), service<ServiceAppContext>(),
                     service<ToolsEventBus>(), parent)
{}

ProfileImageController::ProfileImageController(QObject *parent)
    : ProfileImageController(service<ServiceAppContext>(), service<ServiceOrvelDesign>(),
                             service<ServiceOrvelBuildConfig>(), service<AppAssets>(),
                             service<ToolsEventBus>(), parent)
{}

OrderController::OrderController(QObject *parent)
    : OrderController(service<ServiceAppContext>(), service<ToolsMapper>(),
                      service<ToolsMapperDecimal>(), service<ToolsEventBus>(), parent)
{}

PaymentDialogController::PaymentDialogController(QObject *parent)
    : PaymentDialogController(service<ServiceAppContext>(), service<Translate>(),
                              service<ToolsEventBus>(), parent)
{}

PromoBarController::PromoBarController(QObject *parent)
    : PromoBarController(service<ImageCacheManager>(), service<ServiceAppContext>(),
                         service<ServiceOrvelDesign>(), service<ToolsMapperDecimal>(),
                         service<ToolsEventBus>(), parent)
{}

// The parent is a QQuickItem here, not a plain QObject, because this type is itself an item in the
// scene. It is given the design service alone, with no event bus.
PromoNameText::PromoNameText(QQuickItem *parent)
    : PromoNameText(service<ServiceOrvelDesign>(), parent)
{}

// Takes the same ServiceDishImages instance that fetches files for the dish image provider, so the
// colour and the picture come from one service.
DishColor::DishColor(QObject *parent)
    : DishColor(service<ServiceDishImages>(), service<ServiceOrvelDesign>(),
                service<ToolsEventBus>(), parent)
{}

// The status value comes from the same helper as the gate's. The two are separate copies that
// refer to the same services, so an unbind started from either one acts on the same pairing.
ScreenDebugController::ScreenDebugController(QObject *parent)
    : ScreenDebugController(service<ServiceOrvelDesign>(), service<ServiceOrvelDebug>(),
                            service<ServiceOrvelBuildConfig>(), service<ToolsNavigator>(),
                            service<ToolsEventBus>(), registryDialogStatus(), parent)
{}

ScreenDebugDataController::ScreenDebugDataController(QObject *parent)
    : ScreenDebugDataController(service<ToolsFlushbar>(), service<ToolsNavigator>(), parent)
{}

ScreenLogsController::ScreenLogsController(QObject *parent)
    : ScreenLogsController(service<ToolsFlushbar>(), service<ToolsNavigator>(), parent)
{}

WidgetDebugFigmaController::WidgetDebugFigmaController(QObject *parent)
    : WidgetDebugFigmaController(service<ToolsFigma>(), service<ToolsEventBus>(), parent)
{}

WidgetToolsFigmaController::WidgetToolsFigmaController(QObject *parent)
    : WidgetToolsFigmaController(service<ToolsFigma>(), service<ToolsEventBus>(), parent)
{}

// Asks for the presenter by its interface, where the home screen takes the concrete type; both
// resolve to one object. The camera flag is read once, when the controller is made.
DialogConnectController::DialogConnectController(QObject *parent)
    // No camera scanning on this platform: codes come from a keyboard-wedge scanner.
    : DialogConnectController(service<Translate>(), service<AlertPresenter>(),
                              service<ServicePairing>(), service<ToolsNavigator>(),
                              service<Config>().isCameraScanEnabled(), registryDialogStatus(),
                              parent)
{}

// Made by the alert presenter each time staff are asked for the PIN.
DialogSettingsPinController::DialogSettingsPinController(QObject *parent)
    : DialogSettingsPinController(service<Translate>(), service<ServiceTerminals>(),
                                  service<ToolsStorage>(), service<Clock>(), parent)
{}

// The sources are worked out once, when the banner is made. Without the guard both pointers are
// null; with it, the second is set only if safe mode is on at that moment.
SafeModeBanner::SafeModeBanner(QObject *parent)
    : SafeModeBanner(registrySafeModeSources(), parent)
{}
