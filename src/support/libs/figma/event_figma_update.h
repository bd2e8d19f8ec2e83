#pragma once

#include "support/tools/tools_event_bus.h"

// The design-mock overlay's inputs changed (link, picture, switch): the overlay rebuilds.
class EventFigmaUpdate : public Event
{};
