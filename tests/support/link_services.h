#pragma once

#include <QHash>
#include <QString>

#include "app/services/service_rabbit.h"
#include "support/registry/registry.h"

// The services one paired screen's terminal link is made of, on empty deployment settings: the
// configuration, payload and terminal stores, the context store, the health metrics and the
// listener with `rabbitTimings`, which feeds the terminal store, with what the terminal store is
// made with (registerTerminalStoreNeeds). Nothing supervises the link.
void registerLinkServices(Registry &registry, ServiceRabbitTimings rabbitTimings = {});

// What the terminal store is made with besides the link: the device name, the login and the
// clients of the auth and terminal backends, the clients on no address.
void registerTerminalStoreNeeds(Registry &registry);

// The terminal store, the listener, the metrics and the link supervision, with the store's
// needs: what a view test reads the settings PIN or the link's state from.
void registerTerminalStore(Registry &registry);
// Replaces the configuration. The terminal store and the services made with the old one (they
// keep it) are made anew from it.
void replaceConfig(Registry &registry, QHash<QString, QString> deploymentValues);
