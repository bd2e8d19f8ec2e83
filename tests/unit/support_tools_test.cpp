/*
 * Exercises the small support tools one by one: key-value storage, event bus, progress overlay,
 * value and link conversion, exceptions, JSON equality, detached coroutines and the work pool.
 * Tests that need the registry, its temporary directory or the captured log build on RegistryTest;
 * the others make their object locally. Where a result arrives later, as with hiding the overlay
 * or a coroutine's error, the test waits for a condition with a time limit instead of expecting it
 * at once.
 */
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotimer.h>

#include "app/libs/orvel_core/tools/orvel_tools.h"
#include "app/tools/tools_links.h"
#include "support/json/json_serializable_model.h"
#include "support/run_to_end.h"
#include "support/test_registry.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_mapper.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/tools/tools_storage.h"
#include "support/utils/app_builder_exception.h"
#include "support/utils/launch.h"
#include "support/utils/pool_task.h"

namespace {

struct Ping : Event
{
    int value = 0;
};
struct Pong : Event
{};
// Exists to show that the bus matches the exact type: it is a Ping by inheritance, yet Ping
// subscribers must not get it.
struct LoudPing : Ping
{};

class StorageTest : public RegistryTest
{
protected:
    ToolsStorage &storage() { return service<ToolsStorage>(); }
};

} // namespace

TEST_F(StorageTest, MissingKeysReadAsEmptyAbsentAndFalse)
{
    EXPECT_EQ(storage().getString("nope"), QString());
    EXPECT_FALSE(storage().getStringNullable("nope").has_value());
    EXPECT_FALSE(storage().getBool("nope"));
}

TEST_F(StorageTest, ReadsRightAfterWritesAndAcrossInstances)
{
    storage().putString("ServicePayloads.keyPayload", "{\"a\":1}");
    storage().putBool("ServiceOrvelDebug.keyFile", true);
    EXPECT_EQ(storage().getString("ServicePayloads.keyPayload"), "{\"a\":1}");
    EXPECT_TRUE(storage().getBool("ServiceOrvelDebug.keyFile"));

    // A second instance opens the same file while the first is alive. No sync() comes before it,
    // so the earlier writes must be visible without one.
    ToolsStorage reopened(tempDir.filePath("prefs.ini"));
    storage().remove("ServicePayloads.keyPayload");
    EXPECT_TRUE(reopened.getBool("ServiceOrvelDebug.keyFile"));
    EXPECT_FALSE(storage().getStringNullable("ServicePayloads.keyPayload").has_value());
}

// The file keeps the pairing and the screen's state: no other user of the machine reads it, from
// its first write on and after every rewrite, and whatever umask the screen was started with.
TEST_F(StorageTest, TheFileIsTheOwnersAloneThroughEveryRewrite)
{
    const QString path = tempDir.filePath(QStringLiteral("sub/prefs.ini"));
    // A zero umask removes no permission bits, so a file created with default modes would be open
    // to everybody and fail the check. The umask belongs to the whole process, hence the restore
    // after the first write.
    const mode_t umaskBefore = ::umask(0);
    ToolsStorage storage(path);
    storage.putString("ServicePayloads.keyPayload", "{\"a\":1}");
    storage.sync();
    ::umask(umaskBefore);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Qt also reports the current user's rights in the ReadUser and WriteUser flags. They are
    // masked out, and any group, other or execute bit left over breaks the equality.
    EXPECT_EQ(QFile::permissions(path) &
                  ~QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser),
              ownerOnly);
    // A rewrite may replace the file with a new one that has its own permissions, so the check is
    // repeated after a second value.
    storage.putString("ServicePayloads.keyPayload", "{\"a\":2}");
    storage.sync();
    EXPECT_EQ(QFile::permissions(path) &
                  ~QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser),
              ownerOnly);
    EXPECT_EQ(ToolsStorage(path).getString("ServicePayloads.keyPayload"), "{\"a\":2}");
}

TEST_F(StorageTest, LogsValuesButNeverCredentials)
{
    storage().putString("ServicePayloads.keyPayload", "visible");
    storage().putString("ServiceAuth.keyStorageAuthData", "token-secret");
    storage().putString("ServiceTerminals.keyStorage", "broker-secret");
    storage().getString("ServiceAuth.keyStorageAuthData");
    storage().getString("ServiceTerminals.keyStorage");
    storage().getBool("ServiceOrvelDebug.keyFile");
    // The second argument keeps this read out of the log, unlike the plain getBool() above it.
    storage().getBool("ServiceOrvelDebug.quiet", false);
    storage().remove("ServicePayloads.keyPayload");

    EXPECT_TRUE(logged("ToolsStorage putString[ServicePayloads.keyPayload][visible]"));
    EXPECT_TRUE(logged("ToolsStorage putString[ServiceAuth.keyStorageAuthData]"));
    EXPECT_TRUE(logged("ToolsStorage getString[ServiceTerminals.keyStorage]"));
    // A boolean read is logged under the getString label, with the missing key shown as false.
    EXPECT_TRUE(logged("ToolsStorage getString[ServiceOrvelDebug.keyFile][false]"));
    EXPECT_TRUE(logged("ToolsStorage remove[ServicePayloads.keyPayload]"));
    // Both credential values contain this word, so one check covers their writes and their reads.
    EXPECT_FALSE(logged("secret"));
    EXPECT_FALSE(logged("ServiceOrvelDebug.quiet"));
}

TEST(EventBus, DeliversToExactTypeInSubscriptionOrder)
{
    ToolsEventBus bus;
    QStringList calls;
    auto a = bus.subscribe<Ping>([&](const Ping &p) { calls << QString("a%1").arg(p.value); });
    auto b = bus.subscribe<Pong>([&](const Pong &) { calls << "pong"; });
    auto c = bus.subscribe<Ping>([&](const Ping &p) { calls << QString("c%1").arg(p.value); });
    Ping ping;
    ping.value = 7;
    bus.post(ping);
    bus.post(LoudPing()); // a derived type reaches no base-type subscriber
    // The value 7 reaches the first and third subscriber in the order they subscribed; the Pong
    // subscriber and the LoudPing post add nothing.
    EXPECT_EQ(calls, (QStringList{"a7", "c7"}));
}

TEST(EventBus, PostWithoutSubscribersDoesNothing)
{
    ToolsEventBus bus;
    EXPECT_NO_THROW(bus.post(Pong()));
}

TEST(EventBus, SelfUnsubscribeDuringDeliveryStillReachesTheOthers)
{
    ToolsEventBus bus;
    QStringList calls;
    std::shared_ptr<EventBusSubscriber> first;
    // The callback holds the variable by reference. It is assigned before the first post, so the
    // callback can end its own subscription through it.
    first = bus.subscribe<Pong>([&](const Pong &) {
        calls << "first";
        first->unsubscribe();
    });
    auto second = bus.subscribe<Pong>([&](const Pong &) { calls << "second"; });
    bus.post(Pong());
    bus.post(Pong());
    // The first post reaches both, although the first subscriber leaves in the middle of it; the
    // second post reaches only the other.
    EXPECT_EQ(calls, (QStringList{"first", "second", "second"}));
}

TEST(EventBus, SubscriberAddedDuringDeliveryWaitsForTheNextPost)
{
    ToolsEventBus bus;
    int late = 0;
    std::shared_ptr<EventBusSubscriber> added;
    auto adder = bus.subscribe<Pong>([&](const Pong &) {
        // The guard adds one subscriber in total; without it the second post would add another.
        if (!added)
            added = bus.subscribe<Pong>([&](const Pong &) { ++late; });
    });
    bus.post(Pong());
    EXPECT_EQ(late, 0);
    bus.post(Pong());
    EXPECT_EQ(late, 1);
}

TEST(EventBus, SubscriptionUnsubscribesWhenItsOwnerGoes)
{
    ToolsEventBus bus;
    int calls = 0;
    {
        // The owner object ends the subscription in its destructor, so the post after this block
        // is not counted.
        EventBusSubscription owned(bus.subscribe<Pong>([&](const Pong &) { ++calls; }));
        bus.post(Pong());
    }
    bus.post(Pong());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bus.subscriberCount(), 0u);
}

TEST(EventBus, SubscriptionThatOutlivesItsBusEndsWithoutTouchingIt)
{
    // The registry removes services in the reverse order of their making; a service made
    // before the bus and subscribing later outlives it.
    auto bus = std::make_unique<ToolsEventBus>();
    // Kept apart from the owning subscription so that its state can still be asked once the bus is
    // gone.
    std::shared_ptr<EventBusSubscriber> subscriber = bus->subscribe<Pong>([](const Pong &) {});
    auto subscription = std::make_unique<EventBusSubscription>(subscriber);
    bus.reset();
    EXPECT_FALSE(subscriber->isActive());
    // Reaching into the freed bus here crashed the program at some clean stops.
    subscription.reset();
}

TEST(EventBus, CallbackExceptionReachesThePoster)
{
    ToolsEventBus bus;
    auto s = bus.subscribe<Pong>([](const Pong &) { throw std::runtime_error("bad"); });
    // The bus does not swallow what a subscriber throws; whoever posts has to be ready for it.
    EXPECT_THROW(bus.post(Pong()), std::runtime_error);
}

class ProgressIndicatorTest : public ::testing::Test
{
protected:
    // Without a ready host nothing is shown, and the tests of this fixture would fail for that
    // reason alone.
    ProgressIndicatorTest() { indicator.setHostReady(true); }
    ToolsProgressIndicator indicator{std::chrono::milliseconds(30)};
};

TEST_F(ProgressIndicatorTest, OverlappingRequestsShareOneOverlayUntilTheLastHides)
{
    QSignalSpy changes(&indicator, &ToolsProgressIndicator::shownChanged);
    const auto first = indicator.show();
    const auto second = indicator.show();
    EXPECT_TRUE(indicator.isShown());
    indicator.hide(first);
    ASSERT_TRUE(waitFor([&] { return indicator.requests().size() == 1; }));
    EXPECT_TRUE(indicator.isShown());
    indicator.hide(second);
    EXPECT_TRUE(indicator.isShown()) << "hiding waits for the delay";
    ASSERT_TRUE(waitFor([&] { return !indicator.isShown(); }));
    // One change to shown and one to hidden: the second show() and the first hide() leave the
    // overlay as it was and emit nothing.
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ProgressIndicatorTest, HideOfUnknownKeyChangesNothing)
{
    indicator.show();
    // Running the hide to its end rules out that a removal is merely still waiting for the delay.
    runToEnd(indicator.hide(9999));
    EXPECT_TRUE(indicator.isShown());
    EXPECT_EQ(indicator.requests().size(), 1u);
}

TEST_F(ProgressIndicatorTest, CancelHidesTheOldestCancelableRequestAndCallsItsHandler)
{
    int cancelled = 0;
    indicator.show(true, [&] { ++cancelled; });
    indicator.show(false);
    indicator.cancel();
    EXPECT_EQ(cancelled, 1);
    ASSERT_TRUE(waitFor([&] { return indicator.requests().size() == 1; }));
    EXPECT_FALSE(indicator.requests().front().isCancelable);
    indicator.cancel(); // the oldest is not cancelable now
    // Twice the 30 ms hide delay, so a hide started by mistake would have taken effect by now.
    QTest::qWait(60);
    EXPECT_EQ(indicator.requests().size(), 1u);
    EXPECT_TRUE(indicator.isShown());
}

TEST(ProgressIndicator, NothingShowsBeforeTheHostExists)
{
    // The request made before the host is ready is kept and appears as soon as the host reports
    // itself.
    ToolsProgressIndicator indicator(std::chrono::milliseconds(1));
    indicator.show();
    EXPECT_FALSE(indicator.isShown());
    indicator.setHostReady(true);
    EXPECT_TRUE(indicator.isShown());
}

TEST(ToolsMapper, AsColor)
{
    // The # is optional and eight digits put alpha first: 80112233 is alpha 80 with red 11, green
    // 22 and blue 33. Six digits mean fully opaque.
    const struct
    {
        const char *text;
        QRgb rgba;
    } cases[] = {
        {"E74C3C", qRgba(0xE7, 0x4C, 0x3C, 0xFF)},
        {"#8FC056", qRgba(0x8F, 0xC0, 0x56, 0xFF)},
        {"80112233", qRgba(0x11, 0x22, 0x33, 0x80)},
        {"#00FFFFFF", qRgba(0xFF, 0xFF, 0xFF, 0x00)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToolsMapper::asColor(c.text).rgba(), c.rgba) << c.text;
    EXPECT_FALSE(ToolsMapper::asColor("zz").isValid());
}

TEST(ToolsMapper, AsDoubleNullable)
{
    EXPECT_EQ(ToolsMapper::asDoubleNullable(QVariant(3)), 3.0);
    EXPECT_EQ(ToolsMapper::asDoubleNullable(QVariant(2.5)), 2.5);
    // Blanks are dropped inside the number as well as around it, so a grouped 1 250.5 reads as
    // 1250.5.
    EXPECT_EQ(ToolsMapper::asDoubleNullable(QVariant(" 1 250.5 ")), 1250.5);
    // Null and unreadable text give no value, which callers can tell from a real zero.
    EXPECT_FALSE(ToolsMapper::asDoubleNullable(QVariant()).has_value());
    EXPECT_FALSE(ToolsMapper::asDoubleNullable(QVariant("abc")).has_value());
}

TEST(Links, JoiningRules)
{
    // The last two columns are the expected results of OrvelTools and ToolsLinks. They differ only
    // in the first row: the former keeps both slashes where base and link meet, the latter leaves
    // one. A link with its own scheme, in whatever case, stays untouched, and an empty link stays
    // empty.
    const struct
    {
        const char *link, *base, *core, *app;
    } cases[] = {
        {"/img/a.png", "https://cdn.test/", "https://cdn.test//img/a.png",
         "https://cdn.test/img/a.png"},
        {"img/a.png", "https://cdn.test/", "https://cdn.test/img/a.png",
         "https://cdn.test/img/a.png"},
        {"HTTPS://other.test/a.png", "https://cdn.test/", "HTTPS://other.test/a.png",
         "HTTPS://other.test/a.png"},
        {"", "https://cdn.test/", "", ""},
        {"///x", "", "//x", "//x"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OrvelTools::useGlobalLinkIfNeed(c.link, c.base), c.core) << c.link;
        EXPECT_EQ(ToolsLinks::useGlobalLinkIfNeed(c.link, c.base), c.app) << c.link;
    }
}

TEST(AppBuilderException, FramedTextAndNoNesting)
{
    try {
        try {
            throwError("inner message", "root cause");
        } catch (const AppBuilderException &inner) {
            // Passing the caught exception on must carry over its root cause, not its whole framed
            // text, or the frames would pile up with each level.
            throwError("outer message", inner);
        }
        FAIL() << "nothing thrown";
    } catch (const AppBuilderException &outer) {
        EXPECT_EQ(outer.message(), "outer message");
        EXPECT_EQ(outer.error(), "root cause");
        const QString bangs = QString(62, '!') + "\n";
        EXPECT_EQ(outer.toString(), "[ORVEL SDK]\n" + bangs + bangs +
                                        "outer message\nException:\nroot cause\n" + bangs + bangs);
    }
}

namespace {
struct Sample : JsonSerializableModel
{
    nlohmann::ordered_json json;
    explicit Sample(nlohmann::ordered_json j)
        : json(std::move(j))
    {}
    nlohmann::ordered_json toJson() const override { return json; }
};
} // namespace

TEST(JsonSerializableModel, EqualityFollowsTheJsonTextIncludingKeyOrder)
{
    // ordered_json keeps insertion order, so the two objects hold the same pairs but print as
    // {"a":1,"b":2} and {"b":2,"a":1}.
    nlohmann::ordered_json ab, ba;
    ab["a"] = 1;
    ab["b"] = 2;
    ba["b"] = 2;
    ba["a"] = 1;
    EXPECT_TRUE(Sample(ab) == Sample(ab));
    EXPECT_FALSE(Sample(ab) == Sample(ba));
    // The prefix is the full type name, so moving or renaming Sample changes this text.
    EXPECT_EQ(Sample(ab).toString(), "(anonymous namespace)::Sample: {\"a\":1,\"b\":2}");
}

class LaunchTest : public RegistryTest
{};

TEST_F(LaunchTest, EscapedCoroutineErrorIsLoggedAndTheProgramGoesOn)
{
    launch([]() -> QCoro::Task<> {
        // The sleep puts the throw after launch() has returned, when no caller is left to catch
        // it.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        throw std::runtime_error("late failure");
    }());
    ASSERT_TRUE(
        waitFor([&] { return logged("Unhandled error: std::runtime_error: late failure"); }));
}

// Qt's raster engine waits on its global pool for the parts of a large blend: the screen's own
// work must neither queue behind a full global pool nor fill it.
TEST(WorkPool, RunsBesideAFullGlobalPoolAndCarriesTheResultOrTheException)
{
    QThreadPool &global = *QThreadPool::globalInstance();
    QSemaphore held;
    QSemaphore started;
    // One blocked job for each thread fills the global pool: the held semaphore starts at zero, so
    // the jobs stay until the release below.
    for (int i = 0; i < global.maxThreadCount(); ++i) {
        global.start([&held, &started] {
            started.release();
            held.acquire();
        });
    }
    // Waits until the jobs really run; before that the pool might still have a free thread.
    ASSERT_TRUE(started.tryAcquire(global.maxThreadCount(), 5000));

    QFuture<int> result = runInPool([] { return 42; });
    QFuture<int> failure = runInPool([]() -> int { throw std::runtime_error("unreadable"); });
    // The outcome is kept and asserted only after the release, because returning here would leave
    // jobs blocked on semaphores that live on this stack.
    const bool finished =
        QTest::qWaitFor([&] { return result.isFinished() && failure.isFinished(); }, 5000);
    held.release(global.maxThreadCount());
    global.waitForDone();
    ASSERT_TRUE(finished) << "the work waited for Qt's pool";
    EXPECT_EQ(result.result(), 42);
    // The future rethrows the worker's exception in the thread that waits for it.
    EXPECT_THROW(failure.waitForFinished(), std::runtime_error);
}
