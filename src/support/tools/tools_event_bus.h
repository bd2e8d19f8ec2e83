#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

// Base of every event-bus message; delivery matches the exact runtime type.
class Event
{
public:
    virtual ~Event() = default;
};

class ToolsEventBus;

// The handle a subscriber keeps in order to unsubscribe.
class EventBusSubscriber
{
public:
    EventBusSubscriber(std::type_index type, ToolsEventBus *bus,
                       std::function<void(const Event &)> callback);

    std::type_index type() const { return m_type; }
    bool isActive() const { return m_active; }
    void unsubscribe();

private:
    friend class ToolsEventBus;
    std::type_index m_type;
    ToolsEventBus *m_bus;
    std::function<void(const Event &)> m_callback;
    bool m_active = true;
};

// Unsubscribes when it goes out of scope, so an owner never outlives its callback.
class EventBusSubscription
{
public:
    EventBusSubscription() = default;
    explicit EventBusSubscription(std::shared_ptr<EventBusSubscriber> subscriber);
    EventBusSubscription(EventBusSubscription &&) noexcept = default;
    EventBusSubscription &operator=(EventBusSubscription &&other) noexcept;
    ~EventBusSubscription();

private:
    std::shared_ptr<EventBusSubscriber> m_subscriber;
};

class ToolsEventBus
{
public:
    ToolsEventBus() = default;
    ToolsEventBus(const ToolsEventBus &) = delete;
    ToolsEventBus &operator=(const ToolsEventBus &) = delete;
    // Subscriptions held by services the registry removes after the bus end quietly.
    ~ToolsEventBus();

    template <class T>
    std::shared_ptr<EventBusSubscriber> subscribe(std::function<void(const T &)> callback)
    {
        static_assert(std::is_base_of_v<Event, T>);
        return add(typeid(T), [cb = std::move(callback)](const Event &event) {
            cb(static_cast<const T &>(event));
        });
    }

    void unsubscribe(const std::shared_ptr<EventBusSubscriber> &subscriber);
    void unsubscribe(EventBusSubscriber *subscriber);

    // Delivers synchronously, in subscription order, to the subscribers of the event's exact
    // runtime type. Callbacks may subscribe or unsubscribe; one unsubscribed during this
    // delivery is no longer called. A callback's exception propagates to the poster.
    void post(const Event &event);

    size_t subscriberCount() const { return m_subscribers.size(); }

private:
    std::shared_ptr<EventBusSubscriber> add(std::type_index type,
                                            std::function<void(const Event &)> callback);

    std::vector<std::shared_ptr<EventBusSubscriber>> m_subscribers;
};
