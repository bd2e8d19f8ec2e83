/*
 * Subscribes to the context and design events on the bus and drops the event's contents, so a
 * callback has to read the current state itself.
 */
#include "view_refresh.h"

#include "app/libs/orvel_core/models/orvel_events.h"
#include "app/models/events/event_app_context_changed.h"

ViewRefresh::ViewRefresh(ToolsEventBus &bus, std::function<void()> onContextChanged,
                         std::function<void()> onDesignUpdate)
{
    m_contextChanges = EventBusSubscription(bus.subscribe<EventAppContextChanged>(
        [callback = std::move(onContextChanged)](const EventAppContextChanged &) { callback(); }));
    m_designUpdates = EventBusSubscription(bus.subscribe<EventDesignUpdate>(
        [callback = std::move(onDesignUpdate)](const EventDesignUpdate &) { callback(); }));
}

// Each by-value parameter gets its own copy of the callback, so both subscriptions work
// independently.
ViewRefresh::ViewRefresh(ToolsEventBus &bus, const std::function<void()> &onEither)
    : ViewRefresh(bus, onEither, onEither)
{}
