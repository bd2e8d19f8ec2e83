/*
 * Builds the application's object graph in the current Registry and drives its start and stop.
 * setupDI mostly records makers, which run when a type is first asked for, so services come to
 * life in the order of first use, not of registration. The make functions ask for their
 * collaborators and thereby make those first; where two services need each other, one side is
 * reached through a signal or a callback that looks it up when it runs. Config must be registered
 * before setupDI, and setupDI must finish before startServices awaits the init steps in turn.
 */
#include "di.h"

#include <QColor>
#include <QNetworkAccessManager>

#include "app/api/auth_rest_client.h"
#include "app/api/payloads_rest_client.h"
#include "app/api/terminals_rest_client.h"
#include "app/api/token_source.h"
#include "app/app.h"
#include "app/app_assets.h"
#include "app/app_translates.h"
#include "app/error_hooks.h"
#include "app/libs/orvel_core/services/service_orvel_base_url.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "app/services/log_sender_output.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_crash_loop.h"
#include "app/services/service_device.h"
#include "app/services/service_dish_images.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_pairing.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminal_connection.h"
#include "app/services/service_terminals.h"
#include "app/services/service_watchdog.h"
#include "app/services/terminals_task_helpers.h"
#include "app/start_payload.h"
#include "app/tools/tools_mapper.h"
#include "app/tools/tools_mapper_decimal.h"
#include "configs/config.h"
#include "support/app/app_support.h"
#include "support/app/support_di.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/figma/tools_figma.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/libs/logger/logger_extension.h"
#include "support/libs/logger/stderr_output.h"
#include "support/registry/registry.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_credential_store.h"
#include "support/tools/tools_device.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/tools/tools_storage.h"
#include "support/utils/clock.h"
#include "support/wrappers/systemd_notifier.h"
#include "support/wrappers/wrapper_package_info.h"

namespace {

// A client's base URL: the configuration's override, else the deployment's default.
QString baseUrl(const std::optional<QString> &override, DeploymentSettings::Key deployment)
{
    // Tests for presence, not content: an override that is set but empty is returned as it is,
    // without reaching the default or the error log below.
    if (override)
        return *override;
    const QString value = service<Config>().deployment().value(deployment);
    // A missing address is logged but does not stop the start: the client is still made, with an
    // empty base URL. Since baseUrl runs inside the lazy makers, the message appears when the
    // client is first needed.
    if (value.isEmpty())
        logE(QStringLiteral("Базовый адрес не задан: настройка [%1] отсутствует")
                 .arg(QString::fromLatin1(deployment.ini)));
    return value;
}

// For what may ask before the service is made or after it is gone.
template <class T>
T *ifRegistered()
{
    // The registry is fetched at each call, so a replaced or reset one is noticed. The pointer
    // remains the registry's property: use it at once and do not keep it, because reset() ends the
    // service behind it.
    Registry &registry = Registry::current();
    return registry.isRegistered<T>() ? &registry.get<T>() : nullptr;
}

// The window's alert presenter, once the window has registered it.
AlertPresenter *windowAlerts()
{
    // Passed on as a function rather than called when collaborators are gathered: services are
    // made before instanceApp mounts the window, so a presenter looked up then would be null for
    // good.
    return ifRegistered<AlertPresenter>();
}

// The texts in the language of the moment; the language is read when a text is due.
TranslateTexts currentTexts()
{
    return service<Translate>().texts();
}

TerminalHealthCheck::Collaborators linkCollaborators()
{
    // Gathering these makes both ServiceTerminals and ServiceRabbit if they do not exist yet. The
    // link supervision therefore stands above them, and they may reach it only through the signals
    // connected in the supervise functions.
    return {service<Config>(), service<ServiceTerminals>(), service<ServiceRabbit>(),
            service<ServiceConnectionHealth>(), taskBackend()};
}

} // namespace

// The parameters are taken by value because this is a coroutine: the caller's objects may be gone
// by the time it resumes after co_await, while copies live in the coroutine's own frame.
QCoro::Task<> startApp(std::shared_ptr<Config> config, QStringList args,
                       std::function<void()> instanceApp)
{
    AppSupport::color_flushbar_message = QColor(0x8F, 0xC0, 0x56);
    App::checkSettingsFileAccess(config->deployment());
    // The registry keeps it for the whole run.
    const Config &settings = *config;
    // The move leaves `config` null, so code below this line must read the settings through
    // `settings`, which was bound to the object beforehand.
    registerConfig(std::move(config));
    setupDI();
    App::checkFallbackSettingsPin(settings);
    ErrorHooks::installMessageHook();
    // Control goes back to the event loop while the services start. If a step throws, the
    // exception comes out here and the rest is skipped, so no window is mounted over half-started
    // services.
    co_await startServices();
    applyStartPayload(App::tryParsePayloadData(args));
    startErrorReports();
    instanceApp();
    homeScreenStands();
}

void registerConfig(std::shared_ptr<Config> config)
{
    Registry::current().registerSingleton<Config>(std::move(config));
}

void setupDI()
{
    // The makers below capture nothing from this function; each looks up its collaborators when it
    // runs. That lets a type be registered before the types it needs, as ServiceTerminals is
    // before ServiceRabbit.
    Registry &r = Registry::current();
    // Registered ahead of setupSupportDI, which receives the log output that looks this service
    // up, so a line logged during that set-up can already find its sender.
    r.registerLazySingleton<ServiceLogSender>([] {
        return makeServiceLogSender(ServiceLogSender::settingsFrom(service<Config>().deployment()));
    });
    LogOutputs additionalOutputs{makeLogSenderOutput()};
    // Config is read right here rather than in a maker, so setupDI cannot run before
    // registerConfig.
    if (service<Config>().deployment().isOn(DeploymentSettings::logToStderr))
        additionalOutputs.push_back(std::make_shared<StderrOutput>());
    setupSupportDI(std::move(additionalOutputs));
    ErrorHooks::reportTo(&ifRegistered<ErrorReporter>);
    // The packaged assets every later service reads.
    r.registerLazySingleton<AppAssets>([] { return std::make_shared<AppAssets>(); });
    r.registerLazySingleton<Translate>(
        [] { return makeTranslate(service<Config>().languageCode()); });
    // A maker without parameters can be passed by address. Those with default arguments, such as
    // makeServiceAuth, need a lambda, because defaults do not apply through a function pointer.
    r.registerLazySingleton<ServiceOrvelBuildConfig>(&makeServiceOrvelBuildConfig);
    r.registerLazySingleton<ServiceOrvelDesign>(&makeServiceOrvelDesign);
    r.registerLazySingleton<ServiceOrvelDebug>([] { return makeServiceOrvelDebug(); });
    r.registerLazySingleton<ServiceOrvelBaseUrl>(
        [] { return std::make_shared<ServiceOrvelBaseUrl>(); });
    r.registerLazySingleton<ServiceAssets>([] { return makeServiceAssets(); });
    r.registerLazySingleton<ServiceAuth>([] {
        auto auth = makeServiceAuth();
        // Connected before the service is handed out, so whoever asks for it first, and calls
        // init() on it, cannot trigger a signal that nobody hears yet.
        superviseAuth(*auth);
        return auth;
    });
    // The same object as ServiceAuth under a second type, not another instance: clients that ask
    // for a token see the login that ServiceAuth keeps.
    r.registerLazySingleton<TokenSource>(
        [] { return Registry::current().getShared<ServiceAuth>(); });
    r.registerLazySingleton<ServicePayloads>(
        [] { return std::make_shared<ServicePayloads>(service<ToolsStorage>()); });
    r.registerLazySingleton<ServiceTerminals>([] {
        auto terminals = makeServiceTerminals();
        superviseTerminals(*terminals);
        return terminals;
    });
    r.registerLazySingleton<ServiceTerminalConnection>(
        [] { return makeServiceTerminalConnection(); });
    r.registerLazySingleton<ServiceAppContext>([] { return makeServiceAppContext(); });
    r.registerLazySingleton<ServiceConnectionHealth>(
        [] { return std::make_shared<ServiceConnectionHealth>(service<Clock>()); });
    r.registerLazySingleton<ServiceDevice>(
        [] { return std::make_shared<ServiceDevice>(service<ToolsStorage>()); });
    r.registerLazySingleton<ServiceRabbit>([] {
        auto rabbit = makeServiceRabbit();
        // Kept out of makeServiceRabbit, which connects the listener to ServiceTerminals alone. A
        // test that calls the maker directly gets a listener without link supervision unless it
        // adds this call.
        superviseListener(*rabbit);
        return rabbit;
    });
    r.registerLazySingleton<ServicePairing>([] { return makeServicePairing(); });
    // Gets the bare network manager, unlike the two clients below. backendAccess() asks for
    // TokenSource, which is ServiceAuth, and ServiceAuth is made with this client, so using it
    // here would close a circle.
    r.registerLazySingleton<AuthRestClient>([] {
        return std::make_shared<AuthRestClient>(
            service<QNetworkAccessManager>(),
            baseUrl(service<Config>().authBaseUrl(), DeploymentSettings::authBaseUrl));
    });
    r.registerLazySingleton<PayloadsRestClient>([] {
        return std::make_shared<PayloadsRestClient>(
            backendAccess(),
            baseUrl(service<Config>().payloadsBaseUrl(), DeploymentSettings::payloadsBaseUrl));
    });
    r.registerLazySingleton<TerminalsRestClient>([] {
        return std::make_shared<TerminalsRestClient>(
            backendAccess(),
            baseUrl(service<Config>().terminalsBaseUrl(), DeploymentSettings::terminalsBaseUrl));
    });
    r.registerLazySingleton<ServiceDishImages>(&makeServiceDishImages);
    r.registerLazySingleton<ServiceDisplayScale>(
        [] { return std::make_shared<ServiceDisplayScale>(); });
    r.registerLazySingleton<ServiceCrashLoop>([] {
        return std::make_shared<ServiceCrashLoop>(service<ToolsStorage>(), service<Clock>(),
                                                  service<ToolsEventBus>(),
                                                  service<ServiceAppContext>());
    });
    r.registerLazySingleton<ServiceWatchdog>(
        [] { return std::make_shared<ServiceWatchdog>(SystemdNotifier::watchdogPeriod()); });
    r.registerLazySingleton<ToolsMapperDecimal>(
        [] { return std::make_shared<ToolsMapperDecimal>(); });
    r.registerLazySingleton<ToolsMapper>([] { return std::make_shared<ToolsMapper>(); });
}

QCoro::Task<> startServices()
{
    // This and the references below are held across co_await, which is sound as long as the
    // registry is not reset before the start-up has finished.
    const Config &config = service<Config>();
    ToolsDevice &deviceTools = service<ToolsDevice>();
    deviceTools.lockScreenLandscape();
    deviceTools.setStatusBarDark();
    AppSupport::init(service<ToolsStorage>());
    // Before anything that might fail at start: a crash there counts too. The context store it
    // restores into is made with it.
    ServiceCrashLoop &crashLoop = service<ServiceCrashLoop>();
    crashLoop.init();
    co_await service<Translate>().init();
    co_await service<ServiceOrvelBuildConfig>().init();
    // Making ServiceAssets asks for the design and the build configuration, so it follows the init
    // of that configuration.
    co_await service<ServiceAssets>().init();
    App::initFigma(config.deployment(), service<ToolsFigma>());
    // Login comes before ServiceTerminals, whose task backend uses a client that takes its tokens
    // from ServiceAuth.
    co_await service<ServiceAuth>().init();
    ServiceDevice &device = service<ServiceDevice>();
    device.init();
    // The name itself is not used here. Waiting for it holds back ServiceTerminals, which is made
    // with this device service, until the lookup is over.
    co_await device.getDeviceName();
    service<ServicePayloads>().init();
    co_await service<ServiceTerminals>().init();
    crashLoop.restoreLastGoodContext();
    service<ServiceConnectionHealth>().init();
    App::switchDebugModeOn(service<ServiceOrvelDebug>());
}

void applyStartPayload(std::optional<PayloadData> data)
{
    StartPayload::apply(std::move(data), service<ServicePayloads>());
}

void startErrorReports()
{
    App::startErrorReporting(service<ErrorReporter>(), service<Config>().deployment(),
                             service<NavigatorKey>());
}

std::shared_ptr<Translate> makeTranslate(QString languageCode)
{
    // Looked up at each text: the translation is one of the sources, and the build configuration
    // and the design join the start-up only after it.
    auto keys = AppTranslates::keyTable(
        []() -> AppTranslates::Sources {
            // Runs when a text is read, after makeTranslate has returned. Asking for Translate
            // while its maker is still at work would enter that maker again.
            return {service<ServiceOrvelBuildConfig>(), service<Translate>()};
        },
        []() -> const ServiceOrvelDesign & { return service<ServiceOrvelDesign>(); });
    return std::make_shared<Translate>(service<ToolsEventBus>(), service<AppAssets>(),
                                       std::move(languageCode), std::move(keys));
}

std::shared_ptr<ServiceOrvelBuildConfig> makeServiceOrvelBuildConfig()
{
    auto builds = std::make_shared<ServiceOrvelBuildConfig>(
        service<AppAssets>(), service<QNetworkAccessManager>(), service<Config>().deployment(),
        service<ToolsStorage>(), service<ToolsCredentialStore>());
    // The service is its own context object, so the connection ends with it, and the lambda
    // captures no shared pointer that would keep it alive. The design is made with this service
    // and so cannot be a collaborator of it; the signal carries the news the other way.
    QObject::connect(builds.get(), &ServiceOrvelBuildConfig::buildConfigChanged, builds.get(),
                     [] { service<ServiceOrvelDesign>().onBuildConfigUpdate(); });
    return builds;
}

RequestContext requestContext()
{
    // The flushbar and the progress indicator are looked up now, but the alerts and texts go in as
    // functions: the window registers its presenter later, and the language is to be read when a
    // text is due.
    return {{service<ToolsFlushbar>(), service<ToolsProgressIndicator>()},
            service<ErrorReporter>(),
            windowAlerts,
            &currentTexts};
}

BackendAccess backendAccess()
{
    // Asking for TokenSource makes ServiceAuth if it is not there yet, so the first backend client
    // brings the login service with it.
    return {service<QNetworkAccessManager>(), service<TokenSource>(), service<ErrorReporter>()};
}

TaskBackend taskBackend()
{
    return {service<TerminalsRestClient>(), requestContext()};
}

std::shared_ptr<LogSenderOutput> makeLogSenderOutput()
{
    // Hands over the lookup, not a sender, so making the output creates no service; a line logged
    // when no sender is registered finds null.
    return std::make_shared<LogSenderOutput>(&ifRegistered<ServiceLogSender>);
}

std::shared_ptr<ServiceLogSender> makeServiceLogSender(ServiceLogSender::Settings settings)
{
    // Read through at each push: the sender is made at the first log line, before the stores.
    ServiceLogSender::LabelSources labels{[] { return service<ServiceTerminals>().terminalId(); },
                                          []() -> const std::optional<AppContext> & {
                                              // The reference return type is written out because a
                                              // deduced one would be a value, copying the context
                                              // at each push.
                                              return service<ServiceAppContext>().payload();
                                          }};
    return std::make_shared<ServiceLogSender>(std::move(settings), std::move(labels),
                                              service<QNetworkAccessManager>(), service<Clock>());
}

std::shared_ptr<ServiceAuth> makeServiceAuth(std::chrono::milliseconds reloginFirstDelay,
                                             std::chrono::milliseconds reloginMaxDelay)
{
    return std::make_shared<ServiceAuth>(
        ServiceAuth::Collaborators{service<Config>(), service<AuthRestClient>(),
                                   service<ToolsCredentialStore>(), service<ToolsStorage>(),
                                   requestContext()},
        reloginFirstDelay, reloginMaxDelay);
}

std::shared_ptr<ServiceTerminals> makeServiceTerminals(std::chrono::milliseconds taskPollInterval,
                                                       std::chrono::milliseconds taskMaxWait)
{
    // ServiceRabbit is made on the way, although it needs the terminal's id from this service. The
    // circle holds because makeServiceRabbit mentions ServiceTerminals only inside lambdas that
    // run later; a direct lookup there would re-enter this maker.
    return std::make_shared<ServiceTerminals>(
        ServiceTerminals::Collaborators{
            service<Config>(), service<ToolsStorage>(), service<ToolsCredentialStore>(),
            service<Clock>(), service<ServiceDevice>(), service<ServicePayloads>(),
            service<ServiceAppContext>(), service<ServiceRabbit>(),
            service<ServiceConnectionHealth>(), taskBackend(),
            Registry::current().create<WrapperPackageInfo>()->version()},
        taskPollInterval, taskMaxWait);
}

std::shared_ptr<ServiceTerminalConnection>
makeServiceTerminalConnection(std::optional<TerminalConnectionTimings> timings)
{
    ServiceTerminalConnection::Collaborators collaborators{
        linkCollaborators(), service<ServicePayloads>(), service<Clock>(), windowAlerts,
        &currentTexts};
    if (timings)
        return std::make_shared<ServiceTerminalConnection>(std::move(collaborators), *timings);
    return std::make_shared<ServiceTerminalConnection>(std::move(collaborators));
}

std::shared_ptr<ServicePairing> makeServicePairing()
{
    return std::make_shared<ServicePairing>(pairingCollaborators());
}

ServicePairing::Collaborators pairingCollaborators()
{
    // The fields are filled by position, so this order must follow their declaration in
    // ServicePairing::Collaborators.
    return {service<TokenSource>(),
            service<PayloadsRestClient>(),
            service<ServicePayloads>(),
            service<ServiceTerminals>(),
            service<ServiceTerminalConnection>(),
            service<ServiceAppContext>(),
            service<ErrorReporter>(),
            requestContext()};
}

ScreenHomeStartup::Collaborators screenHomeStartupCollaborators()
{
    // Takes the presenter itself, not the windowAlerts lookup, so there is no null to fall back on
    // if this is called before the window has registered it.
    return {service<ServicePayloads>(),  service<TokenSource>(),
            service<ServiceTerminals>(), service<ServiceTerminalConnection>(),
            service<ServiceRabbit>(),    service<ErrorReporter>(),
            service<AlertPresenter>(),   &currentTexts};
}

std::shared_ptr<ServiceOrvelDesign> makeServiceOrvelDesign()
{
    return std::make_shared<ServiceOrvelDesign>(
        service<ToolsEventBus>(), service<ServiceDisplayScale>(), service<ServiceOrvelBaseUrl>(),
        service<ServiceOrvelBuildConfig>(), service<ToolsStorage>(),
        service<Config>().languageCode());
}

std::shared_ptr<ServiceOrvelDebug> makeServiceOrvelDebug(std::chrono::milliseconds replayPause)
{
    return std::make_shared<ServiceOrvelDebug>(
        ServiceOrvelDebug::Services{service<ToolsStorage>(), service<ToolsEventBus>(),
                                    service<ServiceOrvelDesign>(),
                                    service<ServiceOrvelBuildConfig>(), service<AppAssets>(),
                                    service<ToolsProgressIndicator>(), service<ToolsFlushbar>(),
                                    service<ToolsNavigator>(), service<NavigatorKey>()},
        replayPause);
}

std::shared_ptr<ServiceAssets> makeServiceAssets(FontsLoader::Engine fonts)
{
    // The service and its font loader are given the same AppAssets, so both read one set of
    // packaged files.
    const AppAssets &assets = service<AppAssets>();
    return std::make_shared<ServiceAssets>(
        assets, service<ServiceOrvelDesign>(), service<ServiceOrvelBuildConfig>(),
        service<ErrorReporter>(), FontsLoader(assets, std::move(fonts)));
}

std::shared_ptr<ServiceAppContext> makeServiceAppContext(std::chrono::milliseconds retryCheck)
{
    return std::make_shared<ServiceAppContext>(service<ToolsEventBus>(), service<Clock>(),
                                               service<ImageCacheManager>(), retryCheck);
}

std::shared_ptr<ServiceDishImages> makeServiceDishImages()
{
    return std::make_shared<ServiceDishImages>(
        service<ServiceOrvelDesign>(), service<ImageCacheManager>(), service<ToolsEventBus>());
}

std::shared_ptr<ServiceRabbit> makeServiceRabbit(ServiceRabbitTimings timings)
{
    // The id is passed as a function for two reasons: ServiceTerminals may still be in the making
    // here, and a later pairing can change the id. The TLS policy, by contrast, is read once, so
    // new deployment settings need a new listener.
    auto rabbit = std::make_shared<ServiceRabbit>(
        [] { return service<ServiceTerminals>().terminalId(); },
        ServiceRabbit::Collaborators{
            service<Config>(), service<ServicePayloads>(), service<ServiceAppContext>(),
            service<ServiceConnectionHealth>(), service<Clock>(), service<ErrorReporter>()},
        BrokerTlsPolicy::fromDeployment(service<Config>().deployment()), timings);
    // A plain pointer serves as sender and context. Capturing the shared pointer in a connection
    // of its own object would keep the listener alive for ever.
    ServiceRabbit *listener = rabbit.get();
    QObject::connect(
        listener, &ServiceRabbit::configUpdated, listener,
        [](const TerminalConfigData &data) { service<ServiceTerminals>().updateConfig(data); });
    QObject::connect(listener, &ServiceRabbit::contextApplied, listener,
                     [] { service<ServiceTerminals>().updateSubscribedAt(); });
    return rabbit;
}

void shutDownServices()
{
    Registry &registry = Registry::current();
    // Covers a run that ends before setupDI registered the sender. The push has to precede
    // reset(), because the sender reads its labels from services in this registry.
    if (registry.isRegistered<ServiceLogSender>())
        registry.get<ServiceLogSender>().pushBeforeStop();
    registry.reset();
}

void homeScreenStands()
{
    // The sender may have existed since the first log line; init() waits until here. Debug mode,
    // on since the end of startServices, also covers the mounting of the window and is switched
    // off just below unless keepDebugIcon is set.
    service<ServiceLogSender>().init();
    // Once: a home screen made anew (a new design) leaves the switch as staff set it.
    if (!service<Config>().deployment().isOn(DeploymentSettings::keepDebugIcon))
        service<ServiceOrvelDebug>().setDebugEnabled(false);
}

// Call it once for a listener: lambda connections are not checked for duplicates, so a second call
// would report each loss and each ping twice.
void superviseListener(ServiceRabbit &rabbit)
{
    QObject::connect(&rabbit, &ServiceRabbit::linkLost, &rabbit,
                     [](TerminalReconnectReason reason) {
                         service<ServiceTerminalConnection>().onRabbitLost(reason);
                     });
    QObject::connect(&rabbit, &ServiceRabbit::pingReceived, &rabbit, [](const QString &taskId) {
        service<ServiceTerminalConnection>().onPingReceivedViaRabbit(taskId);
    });
}

void superviseTerminals(ServiceTerminals &terminals)
{
    // If the supervision does not exist when a signal arrives, the lookup makes it, and that in
    // turn asks for ServiceTerminals. This works because the signal comes after the maker has
    // returned and the registry can give out the finished service.
    QObject::connect(&terminals, &ServiceTerminals::cleared, &terminals,
                     [] { service<ServiceTerminalConnection>().reset(); });
    QObject::connect(
        &terminals, &ServiceTerminals::subscribeSucceeded, &terminals, [](bool restartWatch) {
            service<ServiceTerminalConnection>().notifySubscribeSucceeded(restartWatch);
        });
}

void superviseAuth(ServiceAuth &auth)
{
    // The supervision depends on ServiceAuth through a long chain: taskBackend,
    // TerminalsRestClient, backendAccess, TokenSource. A direct reference back would close it into
    // a circle, so the restored login is announced by signal.
    QObject::connect(&auth, &ServiceAuth::loginRestored, &auth,
                     [] { service<ServiceTerminalConnection>().onLoginRestored(); });
}
