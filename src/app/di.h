#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QStringList>
#include <qcoro/qcorotask.h>

#include "app/api/backend_request_config.h"
#include "app/api/request_context.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/tools/fonts_loader.h"
#include "app/models/payload/payload_data.h"
#include "app/services/log_sender_output.h"
#include "app/services/screen_home_startup.h"
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_pairing.h"
#include "app/services/service_rabbit_timings.h"
#include "app/services/service_terminals.h"
#include "app/services/terminal_connection_timings.h"
#include "app/services/terminals_task_helpers.h"

class Config;
class ServiceAssets;
class ServiceDishImages;
class ServiceOrvelBuildConfig;
class ServiceOrvelDesign;
class ServiceRabbit;
class ServiceTerminalConnection;
class Translate;

// The whole start-up: fills the registry, brings every service up in its fixed order, then has
// the window mounted. `args` are the command-line words (a pairing payload); `instanceApp`, the
// window half (QML engine, root window), mounts the root view once every service is up.
QCoro::Task<> startApp(std::shared_ptr<Config> config, QStringList args,
                       std::function<void()> instanceApp);
// The deployment's configuration, which every later registration reads.
void registerConfig(std::shared_ptr<Config> config);
// Registers every application service in the current registry, after the support tools.
void setupDI();
// The services' part of the start-up, once setupDI ran: each service is made when its step comes
// and brought up in the documented order, up to debug mode switched on.
QCoro::Task<> startServices();
// The payload handed over on the command line, if any, before the first screen reads it.
void applyStartPayload(std::optional<PayloadData> data);
// Once the services are up and the start payload is applied: errors are reported from here on,
// with the screens staff open as breadcrumbs.
void startErrorReports();
// The start-up's end, once the window with its home screen is made: the log starts shipping and
// debug mode goes off, unless the installation keeps the icon for a support session.
void homeScreenStands();
// The end of the run, once the views are gone: the last push of the log while the services that
// label it still stand, then every service, newest first.
void shutDownServices();

// The services' makers, each with its collaborators from the current registry; tests use them
// with their own registrations and shortened timings.

// What requests show themselves with and report to.
RequestContext requestContext();
// What the payload and terminal backend clients are built with.
BackendAccess backendAccess();
// Where the terminal backend's tasks are posted and read.
TaskBackend taskBackend();
// The logger's output to log shipping, which finds the sender of the moment.
std::shared_ptr<LogSenderOutput> makeLogSenderOutput();
std::shared_ptr<ServiceLogSender> makeServiceLogSender(ServiceLogSender::Settings settings);
std::shared_ptr<ServiceAuth>
makeServiceAuth(std::chrono::milliseconds reloginFirstDelay = ServiceAuth::kReloginFirstDelay,
                std::chrono::milliseconds reloginMaxDelay = ServiceAuth::kReloginMaxDelay);
std::shared_ptr<ServiceTerminals> makeServiceTerminals(
    std::chrono::milliseconds taskPollInterval = TerminalsTaskHelpers::kPollInterval,
    std::chrono::milliseconds taskMaxWait = TerminalsTaskHelpers::kMaxWait);
// Without timings the product's, with the configured watch period.
std::shared_ptr<ServiceTerminalConnection>
makeServiceTerminalConnection(std::optional<TerminalConnectionTimings> timings = std::nullopt);
std::shared_ptr<ServicePairing> makeServicePairing();
ServicePairing::Collaborators pairingCollaborators();
// The start-up procedure's collaborators; the window's alerts must be registered.
ScreenHomeStartup::Collaborators screenHomeStartupCollaborators();

// The services below, each with its collaborators from the current registry. Tests that register
// their own services make them with these.
std::shared_ptr<Translate> makeTranslate(QString languageCode);
std::shared_ptr<ServiceOrvelDesign> makeServiceOrvelDesign();
std::shared_ptr<ServiceOrvelDebug> makeServiceOrvelDebug(
    std::chrono::milliseconds replayPause = ServiceOrvelDebug::kDefaultReplayPause);
// `fonts` is the text engine the packaged and configured fonts are registered with.
std::shared_ptr<ServiceAssets>
makeServiceAssets(FontsLoader::Engine fonts = FontsLoader::systemEngine());
std::shared_ptr<ServiceAppContext>
makeServiceAppContext(std::chrono::milliseconds retryCheck = ServiceAppContext::kDefaultRetryCheck);
std::shared_ptr<ServiceDishImages> makeServiceDishImages();

// Services depend one way. A lower one tells a higher one what happened through its signals,
// connected here and nowhere else; the receiver is looked up when a signal arrives, so connecting
// creates nothing. Tests that register their own services wire them with these.

// The build configuration service, wired so that the design follows every new configuration.
std::shared_ptr<ServiceOrvelBuildConfig> makeServiceOrvelBuildConfig();
// A listener on the queue of the registered ServiceTerminals, which it tells of configuration
// updates and applied contexts.
std::shared_ptr<ServiceRabbit> makeServiceRabbit(ServiceRabbitTimings timings = {});
// The listener's losses and ping echoes reach the link supervision.
void superviseListener(ServiceRabbit &rabbit);
// A cleared pairing and every completed subscribe reach the link supervision.
void superviseTerminals(ServiceTerminals &terminals);
// A login restored after a refusal reaches the link supervision.
void superviseAuth(ServiceAuth &auth);
