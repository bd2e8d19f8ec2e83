/*
 * Checks the life of the tasks a display creates: a subscribe settles after a delay with the
 * current context, and a ping settles once its echo has gone out. The board reaches the outside
 * through callbacks, which the fixture fills with its own fields, so a test changes context,
 * brokerDown or faults and watches the effect. Work is finished from the event loop, so tests have
 * to run it through waitFor() or settleFor() before they look at the outcome. Status 0 stands for
 * a task that is still open.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "app/models/tasks/task_data.h"
#include "sim_faults.h"
#include "sim_task_board.h"
#include "support/test_registry.h"

namespace {

using Json = nlohmann::ordered_json;

// The payload's terminal_id differs from the terminal passed to create(), which lets the subscribe
// test tell which of the two the task reports.
const Json kSubscribe = {
    {"method", "guest_screen_subscribe"},
    {"relative_expiration", 60},
    {"payload",
     {{"terminal_id", "screen"}, {"device_name", "pc"}, {"component_key", "guest-screen-app"}}}};

// Runs the event loop for a while, for checks that something does NOT happen.
void settleFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // processEvents() may return at once when nothing is pending, so the loop goes by elapsed time
    // and not by a number of passes.
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class SimTaskBoardTest : public testing::Test
{
protected:
    // Short enough to keep the tests quick, yet not zero, so a subscribe can still be seen open
    // before it settles.
    SimTaskBoardTest() { board.setSubscribeDelayMs(20); }

    SimFaults faults;
    AppContext context = AppContext::fromJson({{"terminalId", "plugin"}, {"orderOpened", true}});
    QStringList echoes;
    bool brokerDown = false;
    // Declared last because its callbacks use the fields above, which must outlive it. Tests
    // change faults after the board is built and expect it to follow, so it works on this object
    // and not on a snapshot.
    SimTaskBoard board{faults,
                       {[this] { return context; },
                        [this](const QString &id) {
                            if (brokerDown)
                                throw std::runtime_error("broker unreachable");
                            echoes.append(id);
                        },
                        [](const QString &) {}}};
};

} // namespace

TEST_F(SimTaskBoardTest, SubscribeIsOpenFirstThenCompletesWithTheCurrentContext)
{
    // A subscribe is answered before it is done: the caller gets an open task and has to look it
    // up by id to learn the result.
    const TaskResponse created = board.create("plugin", "iiko-front-plugin", kSubscribe);
    EXPECT_EQ(created.status(), 0);
    EXPECT_EQ(created.method(), TaskData::kMethodSubscribe);
    EXPECT_EQ(created.terminalId(), QStringLiteral("plugin"));
    ASSERT_TRUE(board.find(created.id()));
    EXPECT_EQ(board.find(created.id())->status(), 0);
    // The context as it is when the task settles, not when it was created.
    context = AppContext::fromJson({{"terminalId", "plugin"}, {"currentIikoScreen", "Later"}});
    ASSERT_TRUE(waitFor([&] { return board.find(created.id())->isCompleted(); }));
    const TaskResponse settled = *board.find(created.id());
    ASSERT_TRUE(settled.result());
    EXPECT_EQ(AppContext::fromJson(*settled.result()).currentIikoScreen(), QStringLiteral("Later"));
    // Settling changes the status and result but keeps the creation time.
    EXPECT_EQ(settled.createdAt(), created.createdAt());
}

TEST_F(SimTaskBoardTest, OfflineFaultFailsTheSubscribeWithAnOfflineMessage)
{
    faults.apply({{"subscribe", "offline"}});
    const TaskResponse created = board.create("plugin", "iiko-front-plugin", kSubscribe);
    ASSERT_TRUE(waitFor([&] { return board.find(created.id())->isFailed(); }));
    const auto result = board.find(created.id())->result();
    ASSERT_TRUE(result && result->is_object());
    const std::string message = (*result)["message"].get<std::string>();
    // Lowercased first, so the check depends on the word and not on its capitals.
    EXPECT_NE(QString::fromStdString(message).toLower().indexOf(QStringLiteral("offline")), -1);
}

TEST_F(SimTaskBoardTest, PingEchoIsSentAndTheTaskCompletes)
{
    const TaskResponse ping =
        board.create("screen", "guest-screen-app", TaskData::guestScreenPing().toJson());
    ASSERT_TRUE(waitFor([&] { return !echoes.isEmpty(); }));
    // Exactly one echo, carrying the id of the task that create() returned, which is how a ping is
    // matched to its answer.
    EXPECT_EQ(echoes, QStringList{ping.id()});
    EXPECT_TRUE(board.find(ping.id())->isCompleted());
}

TEST_F(SimTaskBoardTest, DroppedEchoIsNeverSentAndTheTaskStaysOpen)
{
    faults.apply({{"ping", "drop"}});
    const TaskResponse ping =
        board.create("screen", "guest-screen-app", TaskData::guestScreenPing().toJson());
    // Absence can only be checked for a limited time; 100 ms is ample for an echo that has no
    // delay set.
    settleFor(100);
    EXPECT_TRUE(echoes.isEmpty());
    EXPECT_EQ(board.find(ping.id())->status(), 0);
}

TEST_F(SimTaskBoardTest, DelayedEchoComesLate)
{
    faults.apply({{"ping", "delay"}, {"delay_ms", 150}});
    QElapsedTimer timer;
    // Started before create(), so the measured time includes the whole 150 ms delay and cannot
    // fall short because of slow setup.
    timer.start();
    board.create("screen", "guest-screen-app", TaskData::guestScreenPing().toJson());
    ASSERT_TRUE(waitFor([&] { return !echoes.isEmpty(); }));
    EXPECT_GE(timer.elapsed(), 150);
}

TEST_F(SimTaskBoardTest, EchoThatCannotBePublishedLeavesTheTaskOpen)
{
    // The publish callback now throws. The board has to absorb that and leave the task open, since
    // completing it would report an echo that was not sent.
    brokerDown = true;
    const TaskResponse ping =
        board.create("screen", "guest-screen-app", TaskData::guestScreenPing().toJson());
    settleFor(50);
    EXPECT_EQ(board.find(ping.id())->status(), 0);
}

TEST_F(SimTaskBoardTest, RefusesUnknownTasks)
{
    EXPECT_THROW(board.create("t", "c", Json{{"method", "reboot"}}), std::invalid_argument);
    EXPECT_THROW(board.create("t", "c", Json::array()), std::invalid_argument);
    // The method is known here, but the payload is missing, so a valid name alone is not enough.
    EXPECT_THROW(board.create("t", "c", Json{{"method", "guest_screen_subscribe"}}),
                 std::invalid_argument);
    EXPECT_FALSE(board.find(QStringLiteral("no-such-task")));
}
