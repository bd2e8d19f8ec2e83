#include "registry.h"

#include <algorithm>

namespace {
Registry *g_current = nullptr;

const char *lifetimeName(Registry::Lifetime lifetime)
{
    switch (lifetime) {
    case Registry::Lifetime::Singleton:
        return "singleton";
    case Registry::Lifetime::LazySingleton:
        return "lazy singleton";
    case Registry::Lifetime::Factory:
        return "factory";
    case Registry::Lifetime::FactoryWithParams:
        return "factory with parameters";
    }
    return "?";
}
} // namespace

Registry::~Registry()
{
    reset();
}

Registry &Registry::current()
{
    static Registry processRegistry;
    return g_current ? *g_current : processRegistry;
}

void Registry::setCurrent(Registry *registry)
{
    g_current = registry;
}

void Registry::add(std::type_index type, Entry entry)
{
    if (m_entries.count(type))
        throw RegistryError("Type is already registered: " + entry.typeName);
    m_entries.emplace(type, std::move(entry));
}

void Registry::remove(std::type_index type)
{
    auto it = m_entries.find(type);
    if (it == m_entries.end())
        return;
    Entry entry = std::move(it->second);
    m_entries.erase(it);
    m_creationOrder.erase(std::remove(m_creationOrder.begin(), m_creationOrder.end(), type),
                          m_creationOrder.end());
    if (entry.instance && entry.dispose && entry.lifetime != Lifetime::Singleton)
        entry.dispose(entry.instance.get());
}

void Registry::reset()
{
    while (!m_creationOrder.empty())
        remove(m_creationOrder.back());
    m_entries.clear();
}

Registry::Entry &Registry::find(std::type_index type, Lifetime expected)
{
    auto it = m_entries.find(type);
    if (it == m_entries.end())
        throw RegistryError(std::string("Type is not registered: ") + type.name());
    const bool singleLike = expected == Lifetime::Singleton;
    const bool isSingleLike = it->second.lifetime == Lifetime::Singleton ||
                              it->second.lifetime == Lifetime::LazySingleton;
    if (singleLike ? !isSingleLike : it->second.lifetime != expected)
        throw RegistryError(std::string("Type ") + type.name() + " is registered as " +
                            lifetimeName(it->second.lifetime));
    return it->second;
}

std::shared_ptr<void> Registry::instanceOf(std::type_index type)
{
    Entry &entry = find(type, Lifetime::Singleton);
    if (entry.instance)
        return entry.instance;
    if (entry.creating)
        throw RegistryError("Cyclic lookup while creating " + entry.typeName);
    entry.creating = true;
    std::shared_ptr<void> created;
    try {
        created = entry.make();
    } catch (...) {
        entry.creating = false;
        throw;
    }
    // The factory may have registered or created other services: look the entry up again.
    Entry &again = find(type, Lifetime::Singleton);
    again.creating = false;
    again.instance = created;
    m_creationOrder.push_back(type);
    return created;
}

std::shared_ptr<void> Registry::newInstanceOf(std::type_index type)
{
    return find(type, Lifetime::Factory).make();
}
