#include "app/services/service_connection_health.h"
#include "support/manual_clock.h"
#include "support/test_registry.h"
#include "support/utils/clock.h"

namespace {

class ConnectionHealthTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        clock = &ManualClock::install();
        health = std::make_unique<ServiceConnectionHealth>(service<Clock>(),
                                                           std::chrono::milliseconds(20));
    }

    QString lastSummary() const
    {
        const QStringList summaries = loggedMessages().filter("Сводка состояния подключения");
        return summaries.isEmpty() ? QString() : summaries.last();
    }

    ManualClock *clock = nullptr;
    std::unique_ptr<ServiceConnectionHealth> health;
};

} // namespace

TEST_F(ConnectionHealthTest, EmptyWindowSummary)
{
    health->init();
    clock->advance(std::chrono::seconds(29 * 60 + 59));
    health->logWindowSummary();
    EXPECT_TRUE(lastSummary().endsWith(
        "Сводка состояния подключения окноМинут[29] rabbitПодключенСейчас[false] "
        "rabbitПодключения[0] rabbitОтключения[0] rabbitОшибки[0] rabbitСообщения[0] "
        "обновленияКонтекста[0] ошибкиДекодированияRabbit[0] subscribeУспех[0] "
        "subscribeОшибки[0] pingУспех[0] pingОшибки[0] игнорыПоПричинам[-] "
        "subscribeУспехПоИсточнику[-] subscribeОшибкиПоИсточнику[-] "
        "последнееПодключениеRabbit[null] последнееОтключениеRabbit[null] "
        "последняяОшибкаRabbit[null] последнееОбновлениеКонтекста[null] "
        "последнийУспехSubscribe[null] последняяОшибкаSubscribe[null]"))
        << qPrintable(lastSummary());
}

TEST_F(ConnectionHealthTest, CountsMapsAndTimesThenResetsTheWindowOnly)
{
    health->init();
    health->markRabbitConnected();
    health->markRabbitIgnored("старое_сообщение");
    health->markRabbitIgnored("неподдерживаемый_метод");
    health->markRabbitIgnored("старое_сообщение");
    health->markSubscribeError("boom", "watch");
    health->markSubscribeSuccess("ручной");
    health->markPingError(std::nullopt);
    health->markContextUpdated(QString("2026-03-05T14:00:00Z"));
    health->logWindowSummary();
    const QString first = lastSummary();
    EXPECT_TRUE(first.contains("rabbitПодключенСейчас[true] rabbitПодключения[1]"));
    EXPECT_TRUE(first.contains("pingОшибки[1]"));
    EXPECT_TRUE(first.contains("игнорыПоПричинам[старое_сообщение:2,неподдерживаемый_метод:1]"));
    EXPECT_TRUE(first.contains("subscribeУспехПоИсточнику[ручной:1]"));
    EXPECT_TRUE(first.contains("subscribeОшибкиПоИсточнику[watch:1]"));
    EXPECT_TRUE(first.contains("последнееПодключениеRabbit[2026-03-05T14:00:00.000]"));
    EXPECT_FALSE(logged("ошибка ping"));
    EXPECT_TRUE(logged("Мониторинг подключения: ошибка subscribe источник[watch] ошибка[boom]"));

    health->logWindowSummary();
    const QString second = lastSummary();
    EXPECT_TRUE(second.contains("rabbitПодключенСейчас[true] rabbitПодключения[0]"));
    EXPECT_TRUE(second.contains("игнорыПоПричинам[-]"));
    EXPECT_TRUE(second.contains("последнееПодключениеRabbit[2026-03-05T14:00:00.000]"));
}

TEST_F(ConnectionHealthTest, WindowTimerWritesSummariesBackToBack)
{
    health->init();
    EXPECT_TRUE(logged("Мониторинг подключения запущен"));
    ASSERT_TRUE(waitFor([&] { return loggedMessages().filter("Сводка").size() >= 2; }));
}
