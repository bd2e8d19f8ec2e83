/*
 * Pins down how long services live in the registry: instances handed in, created on first lookup,
 * or made anew for each create(). Counter counts constructions and Tracked writes its name to a
 * log when disposed, so the tests can see when the registry builds and drops objects. Every test
 * has its own ScopedRegistry, which the free function service() also reads from.
 */
#include <QTest>

#include "support/test_registry.h"
#include "support/utils/utils_timer.h"

namespace {

struct Counter
{
    // Static, so it is shared by all tests in the process; SetUp has to zero it or the counts
    // would depend on test order.
    static inline int created = 0;
    Counter() { ++created; }
};

struct Tracked : Disposable
{
    // Not owned: the vector must still exist when onDispose() runs.
    std::vector<std::string> *log;
    std::string name;
    Tracked(std::vector<std::string> *l, std::string n)
        : log(l)
        , name(std::move(n))
    {}
    void onDispose() override { log->push_back(name); }
};
// First and Second differ only in type, because the registry holds one registration per type.
struct First : Tracked
{
    using Tracked::Tracked;
};
struct Second : Tracked
{
    using Tracked::Tracked;
};

class RegistryLifetimes : public ::testing::Test
{
protected:
    void SetUp() override { Counter::created = 0; }
    ScopedRegistry registry;
};

} // namespace

TEST_F(RegistryLifetimes, SingletonIsTheInstanceHandedIn)
{
    auto instance = std::make_shared<Counter>();
    registry->registerSingleton<Counter>(instance);
    EXPECT_EQ(&registry->get<Counter>(), instance.get());
    EXPECT_EQ(&service<Counter>(), instance.get());
}

TEST_F(RegistryLifetimes, LazySingletonIsCreatedOnFirstLookupOnly)
{
    registry->registerLazySingleton<Counter>([] { return std::make_shared<Counter>(); });
    EXPECT_EQ(Counter::created, 0);
    Counter *first = &registry->get<Counter>();
    Counter *second = &registry->get<Counter>();
    EXPECT_EQ(first, second);
    EXPECT_EQ(Counter::created, 1);
}

TEST_F(RegistryLifetimes, FactoryMakesANewInstanceAtEveryLookup)
{
    // Factory types are looked up with create(), which hands over a shared pointer, and not with
    // get(), which returns a reference to an instance the registry keeps.
    registry->registerFactory<Counter>([] { return std::make_shared<Counter>(); });
    auto a = registry->create<Counter>();
    auto b = registry->create<Counter>();
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(Counter::created, 2);
}

TEST_F(RegistryLifetimes, FactoryWithParametersBuildsFromTheLookupValues)
{
    registry->registerFactoryParam<std::string, int, char>(
        [](int count, char c) { return std::make_shared<std::string>(size_t(count), c); });
    EXPECT_EQ(*registry->create<std::string>(3, 'x'), "xxx");
    EXPECT_EQ(*registry->create<std::string>(1, 'y'), "y");
}

TEST_F(RegistryLifetimes, LookupOfUnregisteredOrWronglyRegisteredTypeThrows)
{
    // Three separate errors: a type that is unknown, get() on a type registered as a factory, and
    // a second registration of the same type.
    EXPECT_THROW(registry->get<Counter>(), RegistryError);
    registry->registerFactory<Counter>([] { return std::make_shared<Counter>(); });
    EXPECT_THROW(registry->get<Counter>(), RegistryError);
    EXPECT_THROW(registry->registerFactory<Counter>([] { return std::make_shared<Counter>(); }),
                 RegistryError);
}

TEST_F(RegistryLifetimes, FactoriesMayLookUpWhatWasRegisteredBefore)
{
    registry->registerSingleton<int>(std::make_shared<int>(41));
    // The lambda runs at the lookup below and not at registration, so the int is found by then: 41
    // + 1 gives "42".
    registry->registerLazySingleton<std::string>(
        [] { return std::make_shared<std::string>(std::to_string(service<int>() + 1)); });
    EXPECT_EQ(registry->get<std::string>(), "42");
}

TEST_F(RegistryLifetimes, ResetDisposesCreatedServicesNewestFirst)
{
    std::vector<std::string> disposed;
    registry->registerLazySingleton<First>(
        [&] { return std::make_shared<First>(&disposed, "first"); });
    registry->registerLazySingleton<Second>(
        [&] { return std::make_shared<Second>(&disposed, "second"); });
    // Lookup order is the reverse of registration order on purpose. Second is created first, so
    // First is the newest and goes first, which shows that disposal follows creation and not
    // registration.
    registry->get<Second>();
    registry->get<First>();
    // Has to happen inside the test: disposed is a local and is destroyed before the fixture's
    // registry.
    registry->reset();
    EXPECT_EQ(disposed, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RegistryLifetimes, UtilsTimerFromTheRegistryIsAlreadyRunning)
{
    registry->registerFactoryParam<UtilsTimer, std::chrono::milliseconds, UtilsTimer::Callback>(
        [](std::chrono::milliseconds d, UtilsTimer::Callback cb) {
            auto timer = std::make_shared<UtilsTimer>(d, std::move(cb));
            // Started inside the factory, so whoever calls create() gets a timer that already
            // runs.
            timer->start();
            return timer;
        });
    int ticks = 0;
    auto timer = registry->create<UtilsTimer>(std::chrono::milliseconds(5),
                                              UtilsTimer::Callback([&](UtilsTimer &t) {
                                                  // The callback cancels its own timer on the third
                                                  // tick, through the reference it is given. The count
                                                  // then stays at 3, and isActive() must be false
                                                  // afterwards.
                                                  if (++ticks == 3)
                                                      t.cancel();
                                              }));
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(waitFor([&] { return ticks == 3; }));
    EXPECT_FALSE(timer->isActive());
}
