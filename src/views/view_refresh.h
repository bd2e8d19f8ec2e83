#pragma once

#include <functional>

#include "support/tools/tools_event_bus.h"

// What a view shows follows the stored context and the design: this calls its owner back when
// either changes, and never after the owner (which holds it) is gone.
class ViewRefresh
{
public:
    ViewRefresh(ToolsEventBus &bus, std::function<void()> onContextChanged,
                std::function<void()> onDesignUpdate);
    // The usual case: the same rebuild for both.
    ViewRefresh(ToolsEventBus &bus, const std::function<void()> &onEither);

private:
    EventBusSubscription m_contextChanges;
    EventBusSubscription m_designUpdates;
};
