#include <gtest/gtest.h>

#include "app/di.h"
#include "app/services/terminals_task_helpers.h"
#include "support/run_to_end.h"
#include "terminal_link_fixture.h"

// The life of a subscribe task: created, polled until the plugin settles it, and its context
// applied unless a newer one came over the broker meanwhile.

namespace {

QCoro::Task<> subscribe(SubscribeOptions options)
{
    co_await service<ServiceTerminals>().sendSubscribe(options);
}

class SubscribeTaskTest : public TerminalLinkTest
{
protected:
    // The subscribe of the watch, which shows no alert and leaves the watch alone.
    std::shared_ptr<Outcome> startSubscribe()
    {
        return run(subscribe({.source = QStringLiteral("watch"),
                              .restartWatchOnSuccess = false,
                              .isShowDefaultErrors = false}));
    }

    std::shared_ptr<Outcome> subscribeToEnd()
    {
        const auto outcome = startSubscribe();
        EXPECT_TRUE(waitFor([&] { return outcome->done; }, 10s));
        return outcome;
    }
};

} // namespace

TEST_F(SubscribeTaskTest, TaskThatSettlesOnTheThirdPollAppliesItsContext)
{
    backend->subscribeSettlesOnPoll = 3;
    const auto outcome = subscribeToEnd();
    ASSERT_FALSE(outcome->error) << outcome->error->toStdString();
    EXPECT_EQ(backend->subscribePolls, 3);
    EXPECT_TRUE(logged(QStringLiteral("sendSubscribe[watch] POST ответ taskId[subscribe-1] "
                                      "status[0]")));
    EXPECT_TRUE(logged(QStringLiteral("sendSubscribe[watch] итог taskId[subscribe-1] status[1]")));
    ASSERT_TRUE(service<ServiceAppContext>().payload());
    EXPECT_EQ(service<ServiceAppContext>().payload()->terminalId(), QStringLiteral("plugin-7f3a"));
    EXPECT_EQ(service<ServiceTerminals>().subscribedAt(), clock->now());
    EXPECT_FALSE(link().isWatchArmed());
}

TEST_F(SubscribeTaskTest, TaskThatNeverSettlesTimesOutAfterItsExpiration)
{
    backend->subscribeSettlesOnPoll = 0;
    const auto outcome = subscribeToEnd();
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(*outcome->error,
              QStringLiteral("FailedSubscribeError: Таймаут ожидания guest_screen_subscribe"));
    // The task's relative expiration of 5 bounds the polls.
    EXPECT_EQ(backend->subscribePolls, 5);
    EXPECT_TRUE(logged(QStringLiteral("sendSubscribe[watch] таймаут опроса статуса status[0]")));
    EXPECT_FALSE(service<ServiceAppContext>().payload());
    EXPECT_FALSE(service<ServiceTerminals>().subscribedAt());
}

struct FailedTaskCase
{
    const char *name;
    QString message;
    bool offline;
};

class SubscribeTaskFailureTest : public SubscribeTaskTest,
                                 public ::testing::WithParamInterface<FailedTaskCase>
{};

TEST_P(SubscribeTaskFailureTest, FailedTaskFailsTheSubscribeWithItsMessage)
{
    backend->subscribeSettlesOnPoll = 2;
    backend->subscribeFailure = GetParam().message;
    const auto outcome = subscribeToEnd();
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(*outcome->error, QStringLiteral("FailedSubscribeError: ") + GetParam().message);
    EXPECT_EQ(backend->subscribePolls, 2);
    EXPECT_TRUE(logged(QStringLiteral("sendSubscribe[watch] задача Failed result[")));
    EXPECT_FALSE(service<ServiceAppContext>().payload());

    std::optional<TaskResponse> task;
    ASSERT_NO_THROW(task = runToEnd(TerminalsTaskHelpers::fetchTask(
                        taskBackend(), QStringLiteral("subscribe-1"))));
    ASSERT_TRUE(task);
    EXPECT_EQ(TerminalsTaskHelpers::isTerminalOfflineFailure(*task), GetParam().offline);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SubscribeTaskFailureTest,
    ::testing::Values(FailedTaskCase{"Offline", QStringLiteral("Terminal is OFFLINE"), true},
                      FailedTaskCase{"Busy", QStringLiteral("plugin busy"), false}),
    [](const ::testing::TestParamInfo<FailedTaskCase> &info) { return info.param.name; });

class SubscribeTaskResultTest : public SubscribeTaskTest,
                                public ::testing::WithParamInterface<const char *>
{};

TEST_P(SubscribeTaskResultTest, ResultThatIsNoContextFailsTheSubscribeAndKeepsTheDisplay)
{
    backend->subscribeResult = nlohmann::ordered_json::parse(GetParam());
    const auto outcome = subscribeToEnd();
    ASSERT_TRUE(outcome->error);
    EXPECT_TRUE(logged(QStringLiteral("sendSubscribe[watch] ошибка обработки ответа")));
    EXPECT_FALSE(service<ServiceAppContext>().payload());
}

INSTANTIATE_TEST_SUITE_P(
    Results, SubscribeTaskResultTest,
    ::testing::Values(R"([{"terminalId": "plugin-7f3a"}])", R"("idle")",
                      R"({"terminalId": "plugin-7f3a", "orderOpened": "yes"})"));

struct OrderingCase
{
    const char *name;
    // How much later than the snapshot the broker's context was created (negative: earlier, as
    // a terminal clock behind the backend's would stamp it).
    int brokerLeadSeconds;
};

class SubscribeSnapshotOrderingTest : public SubscribeTaskTest,
                                      public ::testing::WithParamInterface<OrderingCase>
{};

// Whatever the two clocks say: once the broker brought a context while the task was open, what
// the terminal changes later comes over the broker too, and the snapshot can only be older.
TEST_P(SubscribeSnapshotOrderingTest, SnapshotNeverReplacesABrokerContextThatCameWhileItWaited)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    backend->taskExpiration = 600;
    backend->subscribeSettlesOnPoll = 0;
    const auto outcome = startSubscribe();
    ASSERT_TRUE(waitFor([&] { return backend->subscribePolls >= 1; }));

    // While the task is polled, the cashier opens the payment screen.
    const QDateTime brokerCreatedAt = clock->now().addSecs(GetParam().brokerLeadSeconds);
    admin->publish(queue,
                   QByteArray::fromStdString(
                       contextEnvelope(
                           service<ServiceTerminals>().terminalId(), brokerCreatedAt,
                           {{"terminalId", "plugin-7f3a"}, {"currentIikoScreen", "OrderPayScreen"}})
                           .dump()));
    ASSERT_TRUE(waitFor([] {
        return service<ServiceAppContext>().payload()->currentIikoScreen() ==
               QStringLiteral("OrderPayScreen");
    }));

    // The plugin settles the task now, with the context it had when it took the task.
    backend->subscribeSettlesOnPoll = 1;
    ASSERT_TRUE(waitFor([&] { return outcome->done; }, 10s));
    ASSERT_FALSE(outcome->error) << outcome->error->toStdString();
    EXPECT_EQ(service<ServiceAppContext>().payload()->currentIikoScreen(),
              QStringLiteral("OrderPayScreen"));
    EXPECT_TRUE(logged(QStringLiteral("sendSubscribe[watch] контекст не применен "
                                      "причина[контекст_по_брокеру]")));
    // The broker's own ordering still starts from its last context.
    EXPECT_EQ(service<ServiceRabbit>().prevCreatedAt(), brokerCreatedAt);
}

INSTANTIATE_TEST_SUITE_P(Leads, SubscribeSnapshotOrderingTest,
                         ::testing::Values(OrderingCase{"ClearlyNewer", 20},
                                           // Within the tolerance for slightly unsorted contexts.
                                           OrderingCase{"SlightlyNewer", 5},
                                           OrderingCase{"StampedEarlier", -5}),
                         [](const ::testing::TestParamInfo<OrderingCase> &info) {
                             return info.param.name;
                         });

struct EarlierBrokerCase
{
    const char *name;
    int brokerLeadSeconds;
    bool snapshotApplied;
};

class SubscribeAfterBrokerContextTest : public SubscribeTaskTest,
                                        public ::testing::WithParamInterface<EarlierBrokerCase>
{};

// A broker context applied before the task began is compared by time: only a clearly newer one
// keeps the snapshot off the screen.
TEST_P(SubscribeAfterBrokerContextTest, SnapshotGivesWayOnlyToAClearlyNewerEarlierContext)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    const QDateTime brokerCreatedAt = clock->now().addSecs(GetParam().brokerLeadSeconds);
    admin->publish(queue,
                   QByteArray::fromStdString(
                       contextEnvelope(
                           service<ServiceTerminals>().terminalId(), brokerCreatedAt,
                           {{"terminalId", "plugin-7f3a"}, {"currentIikoScreen", "OrderPayScreen"}})
                           .dump()));
    ASSERT_TRUE(waitFor([] {
        return service<ServiceAppContext>().payload()->currentIikoScreen() ==
               QStringLiteral("OrderPayScreen");
    }));

    const auto outcome = subscribeToEnd();
    ASSERT_FALSE(outcome->error) << outcome->error->toStdString();
    EXPECT_EQ(service<ServiceAppContext>().payload()->currentIikoScreen(),
              GetParam().snapshotApplied ? QStringLiteral("idle")
                                         : QStringLiteral("OrderPayScreen"));
    EXPECT_EQ(logged(QStringLiteral("sendSubscribe[watch] контекст не применен "
                                    "причина[старое_сообщение]")),
              !GetParam().snapshotApplied);
}

INSTANTIATE_TEST_SUITE_P(Leads, SubscribeAfterBrokerContextTest,
                         ::testing::Values(EarlierBrokerCase{"ClearlyNewer", 20, false},
                                           // Within the tolerance for slightly unsorted contexts.
                                           EarlierBrokerCase{"SlightlyNewer", 5, true}),
                         [](const ::testing::TestParamInfo<EarlierBrokerCase> &info) {
                             return info.param.name;
                         });
