#pragma once

#include "support/tools/tools_event_bus.h"

// The stored screen context changed, or a promotion image of it failed: views rebuild from
// ServiceAppContext.
class EventAppContextChanged : public Event
{};
