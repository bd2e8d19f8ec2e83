/*
 * Checks that SIGTERM and SIGINT become stopRequested signals, emitted later from the event loop
 * and in the order they were raised.
 */
#include <csignal>
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/test_registry.h"
#include "support/utils/stop_signals.h"

TEST(StopSignalsTest, TermAndIntBecomeStopRequestsOnTheEventLoop)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "no POSIX stop signals here";
#else
    StopSignals stopSignals;
    QSignalSpy requests(&stopSignals, &StopSignals::stopRequested);
    // Without the handlers either signal would end the test binary here.
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_TRUE(requests.isEmpty()) << "nothing may happen inside the handler";
    // Waiting lets the event loop run, and only then do the two requests arrive.
    ASSERT_TRUE(waitFor([&] { return requests.size() == 2; }));
    EXPECT_EQ(requests.at(0).at(0).toString(), "SIGTERM");
    EXPECT_EQ(requests.at(1).at(0).toString(), "SIGINT");
#endif
}
