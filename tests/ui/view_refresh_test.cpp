/*
 * Posts context and design events on the registry's ToolsEventBus and counts the callbacks
 * ViewRefresh makes for them, with a callback per event and with one shared by both.
 */
#include <gtest/gtest.h>
#include <optional>

#include "app/libs/orvel_core/models/orvel_events.h"
#include "app/models/events/event_app_context_changed.h"
#include "support/registry/registry.h"
#include "support/test_registry.h"
#include "views/view_refresh.h"

namespace {

class ViewRefreshTest : public RegistryTest
{};

TEST_F(ViewRefreshTest, EachChangeCallsItsOwnCallbackAndNothingAfterTheOwnerIsGone)
{
    int contextCalls = 0;
    int designCalls = 0;
    ToolsEventBus &bus = service<ToolsEventBus>();
    // An optional lets the test end the object's life early while the bus lives on.
    std::optional<ViewRefresh> refresh;
    refresh.emplace(
        bus, [&contextCalls] { ++contextCalls; }, [&designCalls] { ++designCalls; });

    bus.post(EventAppContextChanged());
    EXPECT_EQ(contextCalls, 1);
    EXPECT_EQ(designCalls, 0);
    bus.post(EventDesignUpdate());
    EXPECT_EQ(contextCalls, 1);
    EXPECT_EQ(designCalls, 1);

    // The callbacks hold references to locals, so destruction has to end both subscriptions.
    refresh.reset();
    bus.post(EventAppContextChanged());
    bus.post(EventDesignUpdate());
    EXPECT_EQ(contextCalls, 1);
    EXPECT_EQ(designCalls, 1);
}

TEST_F(ViewRefreshTest, OneRebuildServesBothChanges)
{
    int rebuilds = 0;
    ToolsEventBus &bus = service<ToolsEventBus>();
    const ViewRefresh refresh(bus, [&rebuilds] { ++rebuilds; });
    bus.post(EventAppContextChanged());
    bus.post(EventDesignUpdate());
    // One call per event: the two posts are not merged into a single rebuild.
    EXPECT_EQ(rebuilds, 2);
}

} // namespace
