#pragma once

#include <memory>

class ServiceOrvelBuildConfig;

// Registers every application service in the current registry, after the support tools.
void setupDI();
// The build configuration service, wired so that the design follows every new configuration.
std::shared_ptr<ServiceOrvelBuildConfig> makeServiceOrvelBuildConfig();
