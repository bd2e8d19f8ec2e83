#pragma once

#include "support/libs/debug/debug_payload.h"

class ServiceAppContext;
class ServiceTerminals;

// What the home screen shows on the debug screen: the screen's terminal id, the configuration
// of the current connection (its settings PIN masked: the debug screen needs no PIN), the
// stored context and the command-line payload.
DebugPayload homeDebugData(const ServiceTerminals &terminals, const ServiceAppContext &contexts);
