#include "view_refresh.h"

#include "app/libs/orvel_core/models/orvel_events.h"
#include "app/models/events/event_app_context_changed.h"
#include "support/registry/registry.h"

ViewRefresh::ViewRefresh(std::function<void()> onContextChanged,
                         std::function<void()> onDesignUpdate)
{
    ToolsEventBus &bus = service<ToolsEventBus>();
    m_contextChanges = EventBusSubscription(bus.subscribe<EventAppContextChanged>(
        [callback = std::move(onContextChanged)](const EventAppContextChanged &) { callback(); }));
    m_designUpdates = EventBusSubscription(bus.subscribe<EventDesignUpdate>(
        [callback = std::move(onDesignUpdate)](const EventDesignUpdate &) { callback(); }));
}

ViewRefresh::ViewRefresh(const std::function<void()> &onEither)
    : ViewRefresh(onEither, onEither)
{}
