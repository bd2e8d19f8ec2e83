#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

// Implemented by services that must release resources (timers, connections) when the
// registry lets go of them.
class Disposable
{
public:
    virtual ~Disposable() = default;
    virtual void onDispose() = 0;
};

class RegistryError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The process-wide, type-keyed service registry. Every service and tool is looked up here
// at its point of use, so the registry alone decides lifetimes and creation order.
class Registry
{
public:
    enum class Lifetime { Singleton, LazySingleton, Factory, FactoryWithParams };

    Registry() = default;
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;
    ~Registry();

    template <class T>
    void registerSingleton(std::shared_ptr<T> instance)
    {
        Entry entry = makeEntry<T>(Lifetime::Singleton);
        entry.instance = std::move(instance);
        add(typeid(T), std::move(entry));
    }

    template <class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> factory)
    {
        Entry entry = makeEntry<T>(Lifetime::LazySingleton);
        entry.make = [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); };
        add(typeid(T), std::move(entry));
    }

    template <class T>
    void registerFactory(std::function<std::shared_ptr<T>()> factory)
    {
        Entry entry = makeEntry<T>(Lifetime::Factory);
        entry.make = [f = std::move(factory)]() -> std::shared_ptr<void> { return f(); };
        add(typeid(T), std::move(entry));
    }

    template <class T, class P1, class P2>
    void registerFactoryParam(std::function<std::shared_ptr<T>(P1, P2)> factory)
    {
        Entry entry = makeEntry<T>(Lifetime::FactoryWithParams);
        entry.makeWithParams =
            std::make_shared<std::function<std::shared_ptr<T>(P1, P2)>>(std::move(factory));
        add(typeid(T), std::move(entry));
    }

    // The single instance of T (singleton or lazy singleton), created on first lookup.
    template <class T>
    T &get()
    {
        return *static_cast<T *>(instanceOf(typeid(T)).get());
    }

    template <class T>
    std::shared_ptr<T> getShared()
    {
        return std::static_pointer_cast<T>(instanceOf(typeid(T)));
    }

    // A new instance of T from its factory.
    template <class T>
    std::shared_ptr<T> create()
    {
        return std::static_pointer_cast<T>(newInstanceOf(typeid(T)));
    }

    template <class T, class P1, class P2>
    std::shared_ptr<T> create(P1 p1, P2 p2)
    {
        auto &entry = find(typeid(T), Lifetime::FactoryWithParams);
        auto factory = std::static_pointer_cast<std::function<std::shared_ptr<T>(P1, P2)>>(
            entry.makeWithParams);
        return (*factory)(std::move(p1), std::move(p2));
    }

    template <class T>
    bool isRegistered() const
    {
        return m_entries.count(typeid(T)) > 0;
    }

    // Disposes a created instance (if any) and forgets the registration.
    template <class T>
    void unregister()
    {
        remove(typeid(T));
    }

    // Disposes every created instance, newest first, and forgets all registrations.
    void reset();

    static Registry &current();
    // Tests install a fresh registry per test; nullptr restores the process-wide one.
    static void setCurrent(Registry *registry);

private:
    struct Entry
    {
        Lifetime lifetime;
        std::string typeName;
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> make;
        std::shared_ptr<void> makeWithParams;
        std::function<void(void *)> dispose;
        bool creating = false;
    };

    template <class T>
    static Entry makeEntry(Lifetime lifetime)
    {
        Entry entry{lifetime, typeid(T).name(), {}, {}, {}, {}, false};
        if constexpr (std::is_base_of_v<Disposable, T>)
            entry.dispose = [](void *p) { static_cast<T *>(p)->onDispose(); };
        return entry;
    }

    void add(std::type_index type, Entry entry);
    void remove(std::type_index type);
    Entry &find(std::type_index type, Lifetime expected);
    std::shared_ptr<void> instanceOf(std::type_index type);
    std::shared_ptr<void> newInstanceOf(std::type_index type);

    std::map<std::type_index, Entry> m_entries;
    std::vector<std::type_index> m_creationOrder;
};

// Looks the single instance of T up in the current registry.
template <class T>
T &service()
{
    return Registry::current().get<T>();
}
