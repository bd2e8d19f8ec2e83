#pragma once

#include "app/services/service_rabbit.h"
#include "support/registry/registry.h"

// The services one paired screen's terminal link is made of, on empty deployment settings: the
// configuration, payload and terminal stores, the context store, the health metrics and the
// listener with `rabbitTimings`, which feeds the terminal store. Nothing supervises the link.
void registerLinkServices(Registry &registry, ServiceRabbitTimings rabbitTimings = {});
