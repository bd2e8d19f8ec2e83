#pragma once

#include <gtest/gtest.h>
#include <optional>

#include <QHttpServerResponder>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include "support/loopback_http_server.h"
#include "support/test_registry.h"

// The application's real registrations with the three backends played by one loopback server:
// auth under /auth, payloads under /payloads, terminals under /terminals.
class BackendTest : public ::testing::Test
{
public:
    // A token answer of the auth backend.
    static QByteArray tokenAnswer(const QString &accessToken);

protected:
    void SetUp() override;
    void TearDown() override;

    QStringList loggedMessages() const;
    bool logged(const QString &fragment) const;

    // Runs a coroutine to its end on the event loop.
    template <class F>
    void runToEnd(F &&body)
    {
        bool done = false;
        [&]() -> QCoro::Task<> {
            co_await body();
            done = true;
        }();
        ASSERT_TRUE(waitFor([&] { return done; }, std::chrono::seconds(10)));
    }

    ScopedRegistry registry;
    QTemporaryDir tempDir;
    LoopbackHttpServer backend;
};
