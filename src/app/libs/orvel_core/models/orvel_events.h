#pragma once

#include "support/tools/tools_event_bus.h"

// The style or colour theme changed: screens rebuild with the new design.
class EventDesignUpdate : public Event
{};
