/*
 * Exercises the listener service against a live broker: starting, retrying a missing queue,
 * refused logins, lost consumers, replaced connections and a flood of large messages. Most tests
 * create a queue, name the screen after it, start the listener and wait on the returned outcome.
 * Results are then read from three sides: the service's own state and `linkLost` signals, the
 * broker as seen through `admin`, and the captured log. A failed start and a lost link are
 * separate results, and several tests check that one occurs with or without the other.
 */
#include <gtest/gtest.h>

#include "app/di.h"
#include "app/models/events/event_app_context_changed.h"
#include "app/services/amqp_connection.h"
#include "app/services/log_sender_output.h"
#include "app/services/service_log_sender.h"
#include "rabbit_test_helpers.h"
#include "support/app/support_di.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/log_line_cap.h"
#include "support/loki_receiver.h"
#include "support/tools/tools_event_bus.h"

using Reason = TerminalReconnectReason;

namespace {
// The reason is the signal's first argument. Emission order and repeats are kept, so comparisons
// with this list check both.
QList<Reason> reasonsOf(const QSignalSpy &lost)
{
    QList<Reason> reasons;
    for (const QList<QVariant> &arguments : lost)
        reasons.append(arguments.at(0).value<Reason>());
    return reasons;
}

// Counts messages, not occurrences: a message holding the fragment twice adds one.
int countLogged(const QStringList &messages, const QString &fragment)
{
    return int(std::count_if(messages.begin(), messages.end(),
                             [&](const QString &m) { return m.contains(fragment); }));
}
} // namespace

class ServiceRabbitTest : public RabbitBrokerTest
{};

TEST_F(ServiceRabbitTest, ConsumesTheQueueAndAppliesTheLatestContext)
{
    const QString queue = makeQueue();
    screenFor(queue);
    ServiceRabbit &rabbit = service<ServiceRabbit>();
    // Created before the start so that losses during the connection attempt are recorded too.
    QSignalSpy lost(&rabbit, &ServiceRabbit::linkLost);
    const auto started = start(brokerConfig());
    ASSERT_TRUE(waitFor([&] { return started->done; }));
    ASSERT_FALSE(started->error) << started->error->toStdString();
    EXPECT_TRUE(rabbit.isConnected());
    EXPECT_TRUE(rabbit.isConsuming());
    EXPECT_TRUE(service<ServiceConnectionHealth>().isRabbitConnected());
    EXPECT_EQ(admin->consumerCount(queue), 1);

    const QDateTime created = QDateTime::currentDateTime();
    // The older context goes first, one second behind the newer one, so the wait below ends only
    // when the later of the two has been applied.
    admin->publish(queue, contextBody(created.addSecs(-1)));
    admin->publish(queue, contextBody(created));
    ASSERT_TRUE(waitFor([&] { return rabbit.prevCreatedAt() == created; }));
    EXPECT_EQ(service<ServiceAppContext>().payload()->currentIikoScreen(), QStringLiteral("order"));
    EXPECT_TRUE(lost.isEmpty());
    // The broker password must not show up anywhere in the captured log.
    EXPECT_FALSE(logged(brokerSettings.password));
}

TEST_F(ServiceRabbitTest, StartNeedsAFreshHttpConnectEachTime)
{
    const QString queue = makeQueue();
    screenFor(queue);
    // Calls startListen directly, since the `start` helper would set the provisioning mark whose
    // absence is tested here.
    const auto unprovisioned = run(service<ServiceRabbit>().startListen(brokerConfig()));
    // Checked without waiting: the refusal comes before the coroutine first suspends, so `run`
    // returns with the outcome filled in.
    ASSERT_TRUE(unprovisioned->done);
    EXPECT_EQ(unprovisioned->error, QStringLiteral("Rabbit startListen: требуется HTTP connect "
                                                   "перед подключением AMQP"));

    const auto first = start(brokerConfig());
    ASSERT_TRUE(waitFor([&] { return first->done; }));
    EXPECT_FALSE(first->error);
    // The first start used up its mark, so this one is refused in the same way. The last check
    // shows that the refusal leaves the running consumer alone.
    const auto second = run(service<ServiceRabbit>().startListen(brokerConfig()));
    ASSERT_TRUE(second->done);
    EXPECT_TRUE(second->error);
    EXPECT_TRUE(service<ServiceRabbit>().isConsuming());
}

TEST_F(ServiceRabbitTest, AStartDuringAStartWaitsForItAndOpensNoSecondConnection)
{
    const QString queue = makeQueue();
    screenFor(queue);
    // A password the broker would refuse. If the second start opened its own connection it would
    // end in an error, so its clean end shows that it only waited for the first.
    RabbitMQConfig wrong = brokerConfig().withPassword(QStringLiteral("not-used"));
    const auto first = start(brokerConfig());
    const auto second = start(wrong);
    ASSERT_TRUE(waitFor([&] { return first->done && second->done; }));
    EXPECT_FALSE(first->error);
    EXPECT_FALSE(second->error);
    EXPECT_TRUE(logged(QStringLiteral("Rabbit startListen: ожидаем завершение предыдущего")));
    EXPECT_EQ(admin->consumerCount(queue), 1);
}

TEST_F(ServiceRabbitTest, QueueThatAppearsOnTheThirdDeclareIsConsumed)
{
    // The service is replaced before its first use. The fixture's 20 ms retry delay would leave
    // too little time to create the queue between two tries.
    registry->unregister<ServiceRabbit>();
    registry->registerLazySingleton<ServiceRabbit>([] {
        ServiceRabbitTimings timings = quickRabbitTimings();
        timings.queueRetryDelay = 300ms;
        return makeServiceRabbit(timings);
    });
    // Passing false yields a queue name without declaring the queue, which the test does itself
    // further down.
    const QString queue = makeQueue(false);
    screenFor(queue);
    const QString notReady = QStringLiteral("Rabbit: очередь ещё не готова name[") + queue;
    const auto started = start(brokerConfig());
    // Two notices mean that two declares have failed, and the listener is now in the 300 ms pause
    // before its third.
    ASSERT_TRUE(waitFor([&] { return countLogged(loggedMessages(), notReady) == 2; }));
    admin->declareQueue(queue);
    ASSERT_TRUE(waitFor([&] { return started->done; }));
    EXPECT_FALSE(started->error);
    EXPECT_TRUE(service<ServiceRabbit>().isConsuming());
    const QStringList messages = loggedMessages();
    EXPECT_EQ(countLogged(messages, notReady), 2);
    // The notice gives the try out of five and the pause in seconds: 300 ms appears as 0.3 after
    // the second try.
    EXPECT_EQ(countLogged(messages, QStringLiteral("попытка[2/5] повторЧерезСек[0.3]")), 1);
}

TEST_F(ServiceRabbitTest, QueueStillMissingAfterAllTriesIsALossButNotAFailedStart)
{
    const QString queue = makeQueue(false);
    screenFor(queue);
    QSignalSpy lost(&service<ServiceRabbit>(), &ServiceRabbit::linkLost);
    const auto started = start(brokerConfig());
    ASSERT_TRUE(waitFor([&] { return started->done; }));
    // The login worked, so the start ends without an error; the missing queue is reported through
    // `linkLost` instead.
    EXPECT_FALSE(started->error);
    EXPECT_FALSE(service<ServiceRabbit>().isConsuming());
    EXPECT_EQ(reasonsOf(lost), QList<Reason>{Reason::healthRabbitDown});
    // Five tries give four of these notices, because the last failure logs the line checked below
    // instead of announcing another try.
    EXPECT_EQ(countLogged(loggedMessages(), QStringLiteral("очередь ещё не готова")), 4);
    EXPECT_TRUE(logged(QStringLiteral("Rabbit: очередь отсутствует — нужен HTTP connect")));
}

// One login the broker refuses. An empty `password` or `vhost` means that the valid value is used,
// so each case breaks a single setting.
struct RefusedCase
{
    // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char *name;
    QString password;
    QString vhost;
};

class ServiceRabbitRefusedTest : public RabbitBrokerTest,
                                 public ::testing::WithParamInterface<RefusedCase>
{};

TEST_P(ServiceRabbitRefusedTest, RefusedLoginFailsTheStartAndReportsTheLoss)
{
    const QString queue = makeQueue();
    screenFor(queue);
    const RabbitMQConfig good = brokerConfig();
    // For WrongPassword this gives the wrong password with the valid vhost, for WrongVhost the
    // reverse.
    const RabbitMQConfig config(
        good.user(), GetParam().password.isEmpty() ? good.password() : GetParam().password,
        GetParam().vhost.isEmpty() ? good.vhost() : GetParam().vhost, good.host(), good.port());
    QSignalSpy lost(&service<ServiceRabbit>(), &ServiceRabbit::linkLost);
    const auto started = start(config);
    ASSERT_TRUE(waitFor([&] { return started->done; }));
    // Unlike a missing queue, a refused login fails the start itself, and the loss is signalled as
    // well.
    ASSERT_TRUE(started->error);
    EXPECT_FALSE(service<ServiceRabbit>().isConnected());
    EXPECT_FALSE(service<ServiceRabbit>().isConsuming());
    // The error, then the disconnect: the supervision's debounce merges them.
    EXPECT_EQ(reasonsOf(lost), (QList<Reason>{Reason::rabbitDisconnect, Reason::rabbitDisconnect}));
    EXPECT_TRUE(logged(QStringLiteral("An error occurred: ")));
    // A rejected password must stay out of the log too. In the vhost case this holds trivially, as
    // that text is not used there.
    EXPECT_FALSE(logged(QStringLiteral("wrong-secret")));
}

INSTANTIATE_TEST_SUITE_P(Login, ServiceRabbitRefusedTest,
                         ::testing::Values(RefusedCase{"WrongPassword", "wrong-secret", {}},
                                           RefusedCase{"WrongVhost", {}, "no-such-vhost"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ServiceRabbitTest, DeletedQueueEndsTheConsumerAsALoss)
{
    const QString queue = makeQueue();
    screenFor(queue);
    QSignalSpy lost(&service<ServiceRabbit>(), &ServiceRabbit::linkLost);
    const auto started = start(brokerConfig());
    ASSERT_TRUE(waitFor([&] { return started->done; }));
    ASSERT_TRUE(service<ServiceRabbit>().isConsuming());
    // RabbitMQ cancels a queue's consumers when the queue is deleted, so the loss arrives without
    // any call on the service.
    admin->deleteQueue(queue);
    ASSERT_TRUE(waitFor([&] { return !lost.isEmpty(); }));
    // Exactly one entry, with the consumer's own reason and not the one for a disconnect.
    EXPECT_EQ(reasonsOf(lost), QList<Reason>{Reason::rabbitConsumerLost});
    EXPECT_FALSE(service<ServiceRabbit>().isConsuming());
    EXPECT_TRUE(logged(QStringLiteral("Rabbit consumer завершен queue[") + queue));
}

TEST_F(ServiceRabbitTest, ASupersededConnectionNeitherDeliversNorReportsLosses)
{
    const QString queue = makeQueue();
    screenFor(queue);
    ServiceRabbit &rabbit = service<ServiceRabbit>();
    QSignalSpy lost(&rabbit, &ServiceRabbit::linkLost);
    const auto first = start(brokerConfig());
    ASSERT_TRUE(waitFor([&] { return first->done; }));
    // This start comes after the first has finished, so it replaces the connection instead of
    // waiting as an overlapping start does.
    const auto second = start(brokerConfig());
    ASSERT_TRUE(waitFor([&] { return second->done; }));
    ASSERT_FALSE(second->error);
    // Waits until the broker has dropped the old consumer. With two consumers on the queue it
    // could hand the message to either, and the count below would prove nothing.
    ASSERT_TRUE(waitFor([&] { return admin->consumerCount(queue) == 1; }));

    int applied = 0;
    EventBusSubscription subscription(service<ToolsEventBus>().subscribe<EventAppContextChanged>(
        [&applied](const EventAppContextChanged &) { ++applied; }));
    admin->publish(queue, contextBody(QDateTime::currentDateTime()));
    ASSERT_TRUE(waitFor([&] { return applied == 1; }));
    // `applied` reaches 1 with the first delivery; the extra 100 ms gives a second one time to
    // show itself.
    QTest::qWait(100);
    EXPECT_EQ(applied, 1);

    const auto stopped = run(rabbit.stopListen());
    // stopListen finishes without suspending here, so its outcome is read at once.
    ASSERT_TRUE(stopped->done);
    // With a consumer still attached, deleting the queue would be signalled as a loss, as in the
    // test above. The wait leaves time for such a signal to arrive.
    admin->deleteQueue(queue);
    QTest::qWait(200);
    EXPECT_TRUE(lost.isEmpty());
    EXPECT_FALSE(rabbit.isConsuming());
}

TEST_F(ServiceRabbitTest, FloodOfLargeMessagesStaysWithinTheBuffersAndShowsTheNewestContext)
{
    // Log shipping on, to a store that is never pushed to during the test.
    LokiReceiver loki;
    ServiceLogSender::Settings shipping;
    shipping.url = loki.url();
    shipping.user = QStringLiteral("loki-user");
    shipping.password = QStringLiteral("loki-pass");
    // Far longer than the test, so log lines pile up in the sender and its size limit is really
    // put under pressure.
    shipping.pushInterval = std::chrono::hours(1);
    registry->registerLazySingleton<ServiceLogSender>(
        [shipping] { return makeServiceLogSender(shipping); });
    registerLogger(false, {}, {}, {}, {makeLogSenderOutput()});

    const QString queue = makeQueue();
    screenFor(queue);
    constexpr int kMessages = 200;
    // Message i is stamped i seconds after this, so the stamps rise in publishing order and the
    // last, i = 199, lies one second before now.
    const QDateTime firstCreated = QDateTime::currentDateTime().addSecs(-kMessages);
    // 2 MiB for each message, about 400 MiB over all 200.
    const std::string padding(2 * 1024 * 1024, 'p');
    // Everything is published before the listener starts, so the whole backlog is waiting when it
    // begins to consume.
    for (int i = 0; i < kMessages; ++i) {
        admin->publish(
            queue,
            QByteArray::fromStdString(
                contextEnvelope(service<ServiceTerminals>().terminalId(), firstCreated.addSecs(i),
                                {{"terminalId", "plugin-7f3a"},
                                 {"currentIikoScreen", "screen-" + std::to_string(i)},
                                 {"padding", padding}})
                    .dump()));
    }

    ServiceRabbit &rabbit = service<ServiceRabbit>();
    const LimitedConsoleOutput &cache = service<LimitedConsoleOutput>();
    const ServiceLogSender &sender = service<ServiceLogSender>();
    int applied = 0;
    // -1 stands for "not measured" and would fail the lower bound below if no context were
    // applied.
    int waitingAtFirst = -1;
    qint64 mostInCache = 0;
    qint64 mostInShipping = 0;
    QObject::connect(&rabbit, &ServiceRabbit::contextApplied, &rabbit, [&] {
        // The backlog is measured once, at the first applied context, when the most messages
        // should still be on the broker.
        if (++applied == 1)
            waitingAtFirst = admin->messageCount(queue);
        // Sampled after each applied context, so the peaks cover the whole flood and not just its
        // end.
        mostInCache = std::max(mostInCache, cache.heldBytes());
        mostInShipping = std::max(mostInShipping, sender.heldBytes());
    });
    const auto started = start(brokerConfig());
    ASSERT_TRUE(waitFor([&] { return started->done; }));
    ASSERT_FALSE(started->error) << started->error->toStdString();
    // The longer limit allows for the volume of data, and the count of applied contexts is printed
    // if it runs out.
    ASSERT_TRUE(waitFor([&] { return applied == kMessages; }, std::chrono::seconds(90)))
        << applied << " applied";

    // The broker kept the flood: the screen held no more than its prefetch at a time.
    EXPECT_GE(waitingAtFirst, kMessages - 1 - AmqpConnection::kPrefetch);
    EXPECT_LE(mostInCache, cache.maxBytes());
    EXPECT_LE(mostInShipping, ServiceLogSender::kMaxBytes);
    EXPECT_EQ(service<ServiceAppContext>().payload()->currentIikoScreen(),
              QStringLiteral("screen-199"));
    // The newest stamp is the first plus 199 seconds, matching "screen-199" above.
    EXPECT_EQ(rabbit.prevCreatedAt(), firstCreated.addSecs(kMessages - 1));
    // Each body reached the log, cut to the line cap.
    const QStringList lines = loggedMessages();
    // Searched from the end, because the log's memory limit removes older lines and the latest
    // body is the one most likely to remain.
    const auto received = std::find_if(lines.crbegin(), lines.crend(), [](const QString &line) {
        return line.contains(QStringLiteral("] Received "));
    });
    ASSERT_NE(received, lines.crend());
    // The cap is in bytes, so the line is measured as UTF-8; its Cyrillic letters take two bytes
    // each.
    EXPECT_LE(received->toUtf8().size(), LogLineCap::kMaxLineBytes);
    EXPECT_TRUE(received->contains(QStringLiteral("… [обрезано ")));
    // Shows that the log did overflow. Without that, staying under the limits above would prove
    // little.
    EXPECT_TRUE(logged(QStringLiteral("Старые строки лога удалены сверх лимита памяти")));
    ASSERT_TRUE(sender.dropNotice());
    EXPECT_EQ(admin->messageCount(queue), 0);
}
