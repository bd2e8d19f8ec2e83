/*
 * Drives the supervision of the terminal link through reconnects, watch runs and failures, and
 * judges it by the backend's request counters, the log, and which timer is armed. Nearly every
 * test begins with reconnected(), so the first connect and subscribe in the counters belong to
 * that setup, and a count of 2 means one more happened. The watch interval is an hour here, so
 * tests call onWatchTimerFire() themselves; each run deals with the health check and then with
 * renewing the subscription. After a reconnect three health checks are skipped, so a test that
 * needs a ping first spends three runs. Time for renewals and failure periods comes from the
 * manual clock, while debounce, back-off, polling and echo waits take real milliseconds.
 */
#include <gtest/gtest.h>

#include "app/di.h"
#include "terminal_link_fixture.h"

using Reason = TerminalReconnectReason;

TEST_F(TerminalLinkTest, ReconnectConnectsConsumesSubscribesAndThenSkipsThreeHealthChecks)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    EXPECT_EQ(backend->connects, 1);
    EXPECT_EQ(backend->subscribes, 1);
    EXPECT_TRUE(link().isWatchArmed());
    // The subscribe's answer carried the plugin's context.
    ASSERT_TRUE(service<ServiceAppContext>().payload());
    EXPECT_TRUE(service<ServiceTerminals>().isOperational());
    EXPECT_TRUE(logged(QStringLiteral("reconnect успешен причина[rabbit_disconnect] "
                                      "пропускПроверок[3]")));

    // The logged number is what remains after the run has used one up: starting from 3, the runs
    // report 2, 1 and 0.
    for (int left : {2, 1, 0}) {
        ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
        EXPECT_TRUE(
            logged(QStringLiteral("health-check пропущен после reconnect осталось[%1]").arg(left)));
    }
    EXPECT_EQ(backend->pings, 0);
    // The fourth run pings; the echo comes back over the broker.
    ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    EXPECT_EQ(backend->pings, 1);
    EXPECT_TRUE(logged(QStringLiteral("health-check успешен taskId[ping-1]")));
    // Still the one connect of the setup: a healthy ping must not cause a reconnect.
    EXPECT_EQ(backend->connects, 1);
    EXPECT_TRUE(link().isWatchArmed());
}

TEST_F(TerminalLinkTest, ThreeLossesWithinTheDebounceMakeOneReconnectWithTheLastReason)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    link().onRabbitLost(Reason::rabbitDisconnect);
    link().onRabbitLost(Reason::rabbitConsumerLost);
    link().onRabbitLost(Reason::healthRabbitDown);
    // Waiting for the count alone would be too early, since the connect request is counted while
    // the reconnect still has consuming and subscribing ahead of it.
    ASSERT_TRUE(waitFor([&] { return backend->connects == 2 && !link().isReconnectInFlight(); }));
    // Twice the 150 ms debounce, so a further reconnect started by one of the earlier losses would
    // have shown up before the count is taken again.
    QTest::qWait(300);
    EXPECT_EQ(backend->connects, 2);
    // One line is from reconnected() and one from the three losses together.
    EXPECT_EQ(countLogged(QStringLiteral("TerminalConnection: reconnect причина[")), 2);
    EXPECT_TRUE(logged(QStringLiteral("reconnect причина[health_rabbit]")));
}

TEST_F(TerminalLinkTest, DeletedQueueIsNoticedAndTheReconnectConsumesAgain)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    admin->deleteQueue(queue);
    ASSERT_TRUE(waitFor([&] { return backend->connects == 2 && !link().isReconnectInFlight(); }));
    EXPECT_TRUE(logged(QStringLiteral("reconnect причина[rabbit_consumer_lost]")));
    EXPECT_TRUE(service<ServiceRabbit>().isConsuming());
    // Exactly one consumer: the reconnect took up the queue again and left no second consumer that
    // would share its messages.
    EXPECT_EQ(admin->consumerCount(queue), 1);
}

TEST_F(TerminalLinkTest, FailingReconnectsBackOffDoublingUpToTheCeilingThenRecover)
{
    backend->connectStatus = 503;
    const auto first = run(link().requestReconnect(Reason::healthRabbitDown));
    // Six connects are the first attempt and five retries, so by then all five delays below have
    // been logged. They add up to 1.15 s, well within the 10 s.
    ASSERT_TRUE(waitFor([&] { return backend->connects >= 6; }, 10s));
    // The base of 50 ms doubles to 100, 200 and 400 ms; the next doubling would give 800 ms but is
    // held at the ceiling of 400 ms, hence the repeated last value.
    const QStringList delays = {"0.05", "0.1", "0.2", "0.4", "0.4"};
    for (int i = 0; i < delays.size(); ++i) {
        EXPECT_TRUE(logged(QStringLiteral("планируем повтор reconnect причина[health_rabbit] "
                                          "попытка[%1] delaySec[%2]")
                               .arg(i + 1)
                               .arg(delays[i])))
            << i;
    }
    backend->connectStatus = 200;
    ASSERT_TRUE(waitFor([&] { return service<ServiceRabbit>().isConsuming(); }, 10s));
    // Consuming starts before the reconnect is over, so the skip count, which a successful
    // reconnect sets to 3, serves as the sign of its end. Only then is the attempt counter sure to
    // be back at 0.
    ASSERT_TRUE(waitFor([&] { return link().healthCheck().checksToSkip() == 3; }));
    EXPECT_EQ(link().reconnectRetryAttempt(), 0);
    EXPECT_TRUE(first->done);
}

TEST_F(TerminalLinkTest, PingWithoutEchoReconnects)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    // Uses up the three skipped checks, so that the next run really sends a ping.
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    backend->echoPings = false;
    ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    // The 0.5 is the fixture's echo timeout of 500 ms in seconds.
    EXPECT_TRUE(logged(QStringLiteral("ping не пришёл по Rabbit taskId[ping-1] timeoutSec[0.5]")));
    EXPECT_TRUE(logged(QStringLiteral("reconnect причина[health_ping_rabbit_timeout]")));
    // Checked without a wait: the watch run awaits the reconnect it causes, so the second connect
    // has been made when the run ends.
    EXPECT_EQ(backend->connects, 2);
}

TEST_F(TerminalLinkTest, EchoThatArrivesBeforeTheWaitCounts)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    // With the backend's own echo off, only the echo handed in by the next call can satisfy the
    // check. The backend numbers its pings from 1, which is why the id is known before the ping is
    // sent. An echo has to be remembered by id, or one that outruns the answer to the ping request
    // would be lost and end in a needless reconnect.
    backend->echoPings = false;
    link().onPingReceivedViaRabbit(QStringLiteral("ping-1"));
    ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    EXPECT_TRUE(logged(QStringLiteral("health-check успешен taskId[ping-1]")));
    EXPECT_EQ(backend->connects, 1);
}

TEST_F(TerminalLinkTest, LastPingFailedOfflineReconnectsWithoutANewPing)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    // Answered as another failure: no reconnect; later the task reads as offline.
    backend->pingFailure = QStringLiteral("plugin busy");
    ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    EXPECT_TRUE(logged(QStringLiteral("ping неоднозначен, reconnect нет taskId[ping-1]")));
    EXPECT_EQ(backend->connects, 1);

    backend->pingFailure.reset();
    backend->failTask(QStringLiteral("ping-1"), QStringLiteral("Terminal is OFFLINE"));
    ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    // The count stays at 1 because the run first reads the state of the previous ping's task;
    // finding it offline, it reconnects without sending another.
    EXPECT_EQ(backend->pings, 1);
    EXPECT_TRUE(logged(QStringLiteral("health-check — терминал offline taskId[ping-1]")));
    EXPECT_TRUE(logged(QStringLiteral("reconnect причина[health_ping_offline]")));
    EXPECT_EQ(backend->connects, 2);
}

TEST_F(TerminalLinkTest, PingWhoseEchoArrivedIsCheckedAgainByTheNextHealthCheck)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    // This ping succeeds, yet its id has to be kept for the next run; forgetting it on success
    // would hide a failure recorded afterwards.
    ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    ASSERT_TRUE(logged(QStringLiteral("health-check успешен taskId[ping-1]")));

    // The terminal went offline after it answered: the backend marks the ping failed.
    backend->failTask(QStringLiteral("ping-1"), QStringLiteral("Terminal is offline"));
    ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    EXPECT_EQ(backend->pings, 1);
    EXPECT_TRUE(logged(QStringLiteral("health-check — терминал offline taskId[ping-1]")));
    EXPECT_TRUE(logged(QStringLiteral("reconnect причина[health_ping_offline]")));
    EXPECT_EQ(backend->connects, 2);
}

TEST_F(TerminalLinkTest, WatchRenewsTheSubscriptionOnlyPastTheThreshold)
{
    // Three quarters of 30 minutes is 22.5, rounded up to the 23 seen in the log. The three watch
    // runs of this test all fall within the skipped health checks, which shows that a skipped
    // check does not hold back the renewal.
    backend->sessionTimeoutMinutes = 30;
    ASSERT_NO_FATAL_FAILURE(reconnected());
    ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    EXPECT_TRUE(logged(QStringLiteral("sessionМин[23]")));
    EXPECT_TRUE(logged(QStringLiteral("subscribe актуален, пропуск")));
    EXPECT_EQ(backend->subscribes, 1);

    // Exactly 23 minutes after the subscribe is not yet past the threshold; the extra millisecond
    // below is what makes the renewal due.
    clock->advance(std::chrono::minutes(23));
    ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    EXPECT_EQ(backend->subscribes, 1);
    clock->advance(1ms);
    ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    EXPECT_EQ(backend->subscribes, 2);
    EXPECT_TRUE(logged(QStringLiteral("sendSubscribe[watch] итог taskId[subscribe-2] status[1]")));
}

// A backend that names its expiration in milliseconds by mistake would have the subscribe polled
// for hours while the watch waits on it.
TEST_F(TerminalLinkTest, TaskThatNeverSettlesEndsAtTheCapAndTheWatchGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    backend->taskExpiration = 60000;
    backend->subscribeSettlesOnPoll = 0;
    // Just past the 180 minutes that apply when the session timeout is not known, so this run has
    // to renew.
    clock->advance(std::chrono::minutes(181));
    ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    EXPECT_TRUE(logged(QStringLiteral("ожидание задачи прервано по пределу taskId[subscribe-2]")));
    EXPECT_TRUE(logged(QStringLiteral("sendSubscribe[watch] таймаут опроса статуса status[0]")));
    // The cap of 400 ms at 20 ms a poll leaves room for about 20 polls, whereas the expiration
    // alone would allow 60000. The bound of 100 is loose to tolerate timing.
    EXPECT_LT(backend->subscribePolls, 100);
    EXPECT_TRUE(link().isWatchRetryArmed());

    // The next run, on a backend that settles again, renews the subscription.
    backend->taskExpiration = 5;
    backend->subscribeSettlesOnPoll = 1;
    // The clock need not move again: the failed renewal did not count as a subscribe, so the
    // subscription is still overdue.
    ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    EXPECT_TRUE(logged(QStringLiteral("sendSubscribe[watch] итог taskId[subscribe-3] status[1]")));
    EXPECT_TRUE(link().isWatchArmed());
}

TEST_F(TerminalLinkTest, BrokerLossDuringAReconnectLeadsToOneMoreReconnect)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    // The subscribe of the next reconnect takes a while to settle: the link it built is lost
    // meanwhile.
    backend->taskExpiration = 50;
    // At 20 ms a poll, 45 polls would take about 900 ms, longer than the 400 ms cap on a task. The
    // task therefore stays open while the queue is deleted, and is released by lowering the number
    // before the cap ends it.
    backend->subscribeSettlesOnPoll = 45;
    const auto running = run(link().requestReconnect(Reason::healthPingRabbitTimeout));
    ASSERT_TRUE(waitFor(
        [&] { return backend->subscribes == 2 && service<ServiceRabbit>().isConsuming(); }));
    admin->deleteQueue(queue);
    ASSERT_TRUE(waitFor([&] { return !service<ServiceRabbit>().isConsuming(); }));
    // Makes sure the loss fell inside the running reconnect; otherwise the test would only repeat
    // the ordinary case of a lost consumer.
    ASSERT_TRUE(link().isReconnectInFlight());
    backend->subscribeSettlesOnPoll = 1;
    ASSERT_TRUE(waitFor([&] { return running->done; }));
    EXPECT_TRUE(logged(QStringLiteral("TerminalConnection: потеря связи во время reconnect "
                                      "запомнена причина[rabbit_consumer_lost]")));

    // Nothing is requested here: the third connect comes from the remembered loss, once the
    // running reconnect has ended.
    ASSERT_TRUE(waitFor([&] {
        return backend->connects == 3 && !link().isReconnectInFlight() &&
               service<ServiceRabbit>().isConsuming();
    }));
    EXPECT_TRUE(logged(QStringLiteral("reconnect причина[rabbit_consumer_lost]")));
    EXPECT_EQ(admin->consumerCount(queue), 1);
    // Again twice the debounce, to show that the remembered loss is used once and does not start a
    // fourth connect.
    QTest::qWait(300);
    EXPECT_EQ(backend->connects, 3);
}

TEST(TerminalConnectionThresholdTest, RenewalThresholdIsThreeQuartersRoundedHalfUp)
{
    // 20 gives exactly 15, 30 gives 22.5 and so 23, and an absent session timeout falls back to
    // 180 minutes.
    EXPECT_EQ(ServiceTerminalConnection::subscribeThresholdMinutes(20), 15);
    EXPECT_EQ(ServiceTerminalConnection::subscribeThresholdMinutes(30), 23);
    EXPECT_EQ(ServiceTerminalConnection::subscribeThresholdMinutes(std::nullopt), 180);
}

// The backend must already be set to refuse the subscribe, as failingRun() only makes the renewal
// due. It moves the clock by 181 minutes before the run, so a test that wants the run at a certain
// moment subtracts 181 minutes first.
class TerminalLinkWatchFailureTest : public TerminalLinkTest
{
protected:
    // A watch run whose subscribe renewal fails.
    void failingRun()
    {
        clock->advance(std::chrono::minutes(181));
        ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    }
};

TEST_F(TerminalLinkWatchFailureTest, RetriesEveryFiveMinutesForAnHourThenSparesAWorkingScreen)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    backend->subscribeStatus = 500;
    // The moment the first failing run will see, as failingRun() advances the clock by the same
    // 181 minutes.
    const QDateTime firstFailure = clock->now().addSecs(181 * 60);
    ASSERT_NO_FATAL_FAILURE(failingRun());
    EXPECT_EQ(link().watchFailingSince(), firstFailure);
    EXPECT_TRUE(link().isWatchRetryArmed());
    EXPECT_FALSE(link().isWatchArmed());
    EXPECT_TRUE(logged(QStringLiteral("TerminalConnection: повтор watch через 5 мин")));
    // 181 + 59 minutes later is still within the hour of the first failure.
    clock->set(firstFailure.addSecs(59 * 60 - 181 * 60));
    // The 181 minutes taken off above are added back here, so the run happens 59 minutes after the
    // first failure.
    ASSERT_NO_FATAL_FAILURE(failingRun());
    EXPECT_FALSE(logged(QStringLiteral("popup")));

    // At 60 minutes the screen still shows a live context: no alert, the watch resumes.
    ASSERT_TRUE(service<ServiceTerminals>().isOperational());
    // The clock goes from 59 to 240 minutes after the first failure, so the hour is over.
    ASSERT_NO_FATAL_FAILURE(failingRun());
    EXPECT_TRUE(logged(QStringLiteral("ошибка watch не устранена за 60 мин, popup")));
    EXPECT_TRUE(logged(QStringLiteral("контекст жив, popup не показываем")));
    // Forgetting the first failure gives a later one a full hour of retries again.
    EXPECT_FALSE(link().watchFailingSince());
    EXPECT_TRUE(link().isWatchArmed());
}

TEST_F(TerminalLinkWatchFailureTest, AfterAnHourABrokenScreenShowsTheRetryAlertOnce)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    backend->subscribeStatus = 500;
    // Without a context the screen no longer counts as working, which is what lets the alert
    // through after the hour.
    service<ServiceAppContext>().clear();
    ASSERT_NO_FATAL_FAILURE(failingRun());
    // Together with the 181 minutes of failingRun() this makes exactly 60 minutes since the first
    // failure, so the limit itself already counts as reached.
    clock->advance(std::chrono::minutes(60 - 181));
    // Without a window there is nobody to alert: retry in 5 minutes.
    ASSERT_NO_FATAL_FAILURE(failingRun());
    EXPECT_TRUE(logged(QStringLiteral("TerminalConnection: нет контекста для popup")));
    EXPECT_TRUE(link().isWatchRetryArmed());

    auto presenter = std::make_shared<RecordingAlertPresenter>();
    registry->registerSingleton<AlertPresenter>(presenter);
    // Cancels the advance inside failingRun(), so the run repeats at the same moment. The alert is
    // still due because the run without a window kept the time of the first failure.
    clock->advance(std::chrono::minutes(-181));
    ASSERT_NO_FATAL_FAILURE(failingRun());
    ASSERT_EQ(presenter->shown.size(), 1);
    const AlertSpec &alert = presenter->shown.first();
    EXPECT_TRUE(alert.isError);
    EXPECT_FALSE(alert.isCancelable);
    EXPECT_EQ(alert.autoTapButtonAfter, std::chrono::milliseconds(10000));
    EXPECT_TRUE(alert.debugMessage.contains(QStringLiteral("subscribe refused")) ||
                alert.debugMessage.contains(QStringLiteral("500")))
        << alert.debugMessage.toStdString();
    // The automatic tap after 10 seconds needs an action to run, or a screen nobody touches would
    // never retry.
    EXPECT_TRUE(alert.onButtonTap);
}

TEST_F(TerminalLinkWatchFailureTest, AlertClosedWithoutItsRetryLeavesTheWatchRunning)
{
    // The alert closes by itself once the link works again (answering nothing); a retry
    // answers the retry mark and runs the watch, which arms itself.
    for (const bool retried : {false, true}) {
        SCOPED_TRACE(retried);
        ASSERT_NO_FATAL_FAILURE(reconnected());
        backend->subscribeStatus = 500;
        service<ServiceAppContext>().clear();
        ASSERT_NO_FATAL_FAILURE(failingRun());
        ASSERT_FALSE(link().isWatchArmed());
        auto presenter = std::make_shared<RecordingAlertPresenter>();
        if (retried)
            presenter->answer = ServiceTerminalConnection::kAlertRetried;
        // The second pass has to replace the presenter of the first, so that its answer and its
        // list of shown alerts start fresh.
        registry->unregister<AlertPresenter>();
        registry->registerSingleton<AlertPresenter>(presenter);
        const QString resumed = QStringLiteral("popup закрыт без повтора, watch возобновлён");
        // The log is kept across both passes, so only the difference tells what this pass added.
        const int resumedBefore = countLogged(resumed);
        clock->advance(std::chrono::minutes(60 - 181));
        ASSERT_NO_FATAL_FAILURE(failingRun());
        ASSERT_EQ(presenter->shown.size(), 1);

        // Without a retry the watch is armed, the failure forgotten and the resume logged once.
        // With the retry mark all three are the reverse, since arming the watch is then left to
        // the retry and doing it here as well would interfere.
        EXPECT_EQ(link().isWatchArmed(), !retried);
        EXPECT_EQ(link().watchFailingSince().has_value(), retried);
        EXPECT_EQ(countLogged(resumed) - resumedBefore, retried ? 0 : 1);
        // The next pass begins with a reconnect whose subscribe must be accepted, and the reset
        // keeps the failure of this pass from counting towards the next.
        backend->subscribeStatus = 200;
        link().reset();
    }
}

TEST_F(TerminalLinkWatchFailureTest, ACompletedSubscribeEndsTheFailureAndRestartsTheWatchOnRequest)
{
    for (const bool restartWatch : {true, false}) {
        SCOPED_TRACE(restartWatch);
        ASSERT_NO_FATAL_FAILURE(reconnected());
        backend->subscribeStatus = 500;
        ASSERT_NO_FATAL_FAILURE(failingRun());
        ASSERT_TRUE(link().watchFailingSince());
        ASSERT_FALSE(link().isWatchArmed());

        backend->subscribeStatus = 200;
        // The options are passed as a parameter rather than captured: a coroutine keeps its
        // by-value parameters in its own frame, but not the closure of the lambda.
        ASSERT_NO_FATAL_FAILURE(await([](SubscribeOptions options) -> QCoro::Task<> {
            co_await service<ServiceTerminals>().sendSubscribe(options);
        }({.restartWatchOnSuccess = restartWatch})));
        EXPECT_FALSE(link().watchFailingSince());
        // The failure ends either way, but with false the watch stays unarmed until something else
        // starts it.
        EXPECT_EQ(link().isWatchArmed(), restartWatch);
        EXPECT_EQ(service<ServiceTerminals>().subscribedAt(), clock->now());
    }
}

TEST_F(TerminalLinkTest, ClearingThePairingStopsTheSupervision)
{
    ASSERT_NO_FATAL_FAILURE(reconnected());
    ASSERT_TRUE(link().isWatchArmed());
    service<ServiceTerminals>().clear();
    // Checked without a wait, so the supervision has to stop within the clear() call itself.
    EXPECT_FALSE(link().isWatchArmed());
    EXPECT_EQ(link().healthCheck().checksToSkip(), 0);
    EXPECT_FALSE(service<ServiceTerminals>().connectData());
}

TEST_F(TerminalLinkTest, ResetEndsAPendingEchoWaitAsNotDelivered)
{
    // Has to happen before reconnected(), so that the link under test is built with the long
    // timeout. With the usual 500 ms the wait could run out by itself and the test would not show
    // that the reset ended it.
    registry->unregister<ServiceTerminalConnection>();
    registry->registerLazySingleton<ServiceTerminalConnection>([] {
        TerminalConnectionTimings timings = quickConnectionTimings();
        timings.pingEchoTimeout = std::chrono::minutes(10);
        return makeServiceTerminalConnection(timings);
    });
    ASSERT_NO_FATAL_FAILURE(reconnected());
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE(await(link().onWatchTimerFire()));
    backend->echoPings = false;
    // Started but not awaited, as this run cannot end until the reset below.
    const auto check = run(link().onWatchTimerFire());
    // The reset must come after the wait has begun, or there would be no pending wait for it to
    // end.
    ASSERT_TRUE(waitFor([&] { return link().healthCheck().awaitedPingTaskId().has_value(); }));
    link().reset();
    ASSERT_TRUE(waitFor([&] { return check->done; }));
    EXPECT_TRUE(logged(QStringLiteral("ping не пришёл по Rabbit taskId[ping-1]")));
}
