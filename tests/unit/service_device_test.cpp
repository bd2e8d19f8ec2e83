#include <gtest/gtest.h>

#include <qcoro/qcorotimer.h>

#include "app/services/service_device.h"
#include "support/test_registry.h"
#include "support/tools/tools_storage.h"
#include "support/utils/launch.h"

namespace {

// A platform lookup that answers `name`, after `delay` when one is given.
QCoro::Task<std::optional<QString>> answerAfter(std::chrono::milliseconds delay,
                                                std::optional<QString> name)
{
    if (delay.count() > 0)
        co_await QCoro::sleepFor(delay);
    co_return name;
}

class ServiceDeviceTest : public RegistryTest
{
protected:
    void useLookup(ServiceDevice::Lookup lookup)
    {
        registry->registerLazySingleton<ServiceDevice>(
            [lookup] { return std::make_shared<ServiceDevice>(service<ToolsStorage>(), lookup); });
    }

    // Runs getDeviceName without waiting; the answer lands in `into`.
    static void fetchInto(std::optional<QString> &into)
    {
        launch([](std::optional<QString> *out) -> QCoro::Task<> {
            *out = co_await service<ServiceDevice>().getDeviceName();
        }(&into));
    }
};

TEST_F(ServiceDeviceTest, StoredNameIsUsedWithoutLookup)
{
    int lookups = 0;
    useLookup([&lookups] {
        ++lookups;
        return answerAfter(std::chrono::milliseconds(0), QStringLiteral("platform"));
    });
    service<ToolsStorage>().putString(ServiceDevice::keyDeviceName, QStringLiteral("Касса-экран"));
    service<ServiceDevice>().init();
    EXPECT_TRUE(logged(QStringLiteral("[ServiceDevice.init] Вызван Касса-экран")));
    std::optional<QString> name;
    fetchInto(name);
    EXPECT_TRUE(waitFor([&] { return name.has_value(); }));
    EXPECT_EQ(name, QStringLiteral("Касса-экран"));
    EXPECT_EQ(lookups, 0);
}

TEST_F(ServiceDeviceTest, EveryCallerGetsTheStoredName)
{
    useLookup(ServiceDevice::platformLookup);
    service<ToolsStorage>().putString(ServiceDevice::keyDeviceName, QStringLiteral("Касса-экран"));
    service<ServiceDevice>().init();
    for (int call = 0; call < 3; ++call) {
        std::optional<QString> name;
        fetchInto(name);
        EXPECT_TRUE(waitFor([&] { return name.has_value(); }));
        EXPECT_EQ(name, QStringLiteral("Касса-экран")) << "call " << call;
    }
    EXPECT_EQ(service<ServiceDevice>().deviceName(), QStringLiteral("Касса-экран"));
}

TEST_F(ServiceDeviceTest, DesktopLookupGivesAnEmptyName)
{
    useLookup(ServiceDevice::platformLookup);
    service<ServiceDevice>().init();
    EXPECT_TRUE(logged(QStringLiteral("Вызван null")));
    std::optional<QString> name;
    fetchInto(name);
    EXPECT_TRUE(waitFor([&] { return name.has_value(); }));
    EXPECT_EQ(name, QString());
    EXPECT_EQ(service<ServiceDevice>().deviceName(), QString());
}

TEST_F(ServiceDeviceTest, ConcurrentCallersShareOneLookupAndLaterOnesUseItsResult)
{
    int lookups = 0;
    useLookup([&lookups] {
        ++lookups;
        return answerAfter(std::chrono::milliseconds(20), QStringLiteral("screen-1"));
    });
    service<ServiceDevice>().init();
    std::optional<QString> first, second, third;
    fetchInto(first);
    fetchInto(second);
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(waitFor([&] { return first && second; }));
    EXPECT_EQ(first, QStringLiteral("screen-1"));
    EXPECT_EQ(second, QStringLiteral("screen-1"));
    fetchInto(third);
    EXPECT_TRUE(waitFor([&] { return third.has_value(); }));
    EXPECT_EQ(third, QStringLiteral("screen-1"));
    EXPECT_EQ(lookups, 1);
}

TEST_F(ServiceDeviceTest, AbsentPlatformNameIsEmpty)
{
    useLookup([] { return answerAfter(std::chrono::milliseconds(1), std::nullopt); });
    std::optional<QString> name;
    fetchInto(name);
    EXPECT_TRUE(waitFor([&] { return name.has_value(); }));
    EXPECT_EQ(name, QString());
}

} // namespace
