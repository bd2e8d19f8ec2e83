/*
 * Delivers events to callbacks chosen by the event's exact type. The bus and the handles share
 * ownership of each subscriber, whose active flag decides whether it may still be called. The flag
 * is also cleared when the bus is destroyed, which keeps a remaining handle from using its raw bus
 * pointer.
 */
#include "tools_event_bus.h"

#include <algorithm>

EventBusSubscriber::EventBusSubscriber(std::type_index type, ToolsEventBus *bus,
                                       std::function<void(const Event &)> callback)
    : m_type(type)
    , m_bus(bus)
    , m_callback(std::move(callback))
{}

void EventBusSubscriber::unsubscribe()
{
    if (m_active)
        m_bus->unsubscribe(this);
}

ToolsEventBus::~ToolsEventBus()
{
    for (const auto &subscriber : m_subscribers)
        subscriber->m_active = false;
}

EventBusSubscription::EventBusSubscription(std::shared_ptr<EventBusSubscriber> subscriber)
    : m_subscriber(std::move(subscriber))
{}

EventBusSubscription &EventBusSubscription::operator=(EventBusSubscription &&other) noexcept
{
    if (this != &other) {
        // The old subscription must be ended explicitly: the bus holds its own share, so dropping
        // this pointer would leave the callback registered.
        if (m_subscriber)
            m_subscriber->unsubscribe();
        m_subscriber = std::move(other.m_subscriber);
    }
    return *this;
}

EventBusSubscription::~EventBusSubscription()
{
    if (m_subscriber)
        m_subscriber->unsubscribe();
}

std::shared_ptr<EventBusSubscriber> ToolsEventBus::add(std::type_index type,
                                                       std::function<void(const Event &)> callback)
{
    auto subscriber = std::make_shared<EventBusSubscriber>(type, this, std::move(callback));
    m_subscribers.push_back(subscriber);
    return subscriber;
}

void ToolsEventBus::unsubscribe(const std::shared_ptr<EventBusSubscriber> &subscriber)
{
    unsubscribe(subscriber.get());
}

void ToolsEventBus::unsubscribe(EventBusSubscriber *subscriber)
{
    // A post() in progress walks its own copy of the list, so erasing alone would not stop it; the
    // cleared flag does.
    subscriber->m_active = false;
    std::erase_if(m_subscribers, [subscriber](const auto &s) { return s.get() == subscriber; });
}

void ToolsEventBus::post(const Event &event)
{
    const std::type_index type = typeid(event);
    // A copy, since callbacks may change the list. A subscriber added meanwhile does not get this
    // event, and a removed one stays alive while its callback may be running.
    const auto snapshot = m_subscribers;
    for (const auto &subscriber : snapshot) {
        if (subscriber->m_active && subscriber->m_type == type)
            subscriber->m_callback(event);
    }
}
