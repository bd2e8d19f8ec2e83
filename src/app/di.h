#pragma once

#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/tools/fonts_loader.h"
#include "app/services/service_app_context.h"
#include "app/services/service_rabbit_timings.h"

class ServiceAssets;
class ServiceAuth;
class ServiceDishImages;
class ServiceOrvelBuildConfig;
class ServiceOrvelDesign;
class ServiceRabbit;
class ServiceTerminals;
class Translate;

// Registers every application service in the current registry, after the support tools.
void setupDI();
// The services' part of the start-up, once setupDI ran: each service is made when its step comes
// and brought up in the documented order, up to debug mode switched on.
QCoro::Task<> startServices();
// Once the services are up and the start payload is applied: errors are reported from here on,
// with the screens staff open as breadcrumbs.
void startErrorReports();
// The start-up's end, once the window with its home screen is made: the log starts shipping and
// debug mode goes off, unless the installation keeps the icon for a support session.
void homeScreenStands();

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
