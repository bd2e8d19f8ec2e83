#pragma once

#include <memory>

#include "app/services/service_rabbit_timings.h"

class ServiceAuth;
class ServiceOrvelBuildConfig;
class ServiceRabbit;
class ServiceTerminals;

// Registers every application service in the current registry, after the support tools.
void setupDI();
// The start-up's end, once the window with its home screen is made: the log starts shipping and
// debug mode goes off, unless the installation keeps the icon for a support session.
void homeScreenStands();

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
