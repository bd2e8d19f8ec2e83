#pragma once

#include <gtest/gtest.h>
#include <optional>

#include <QHttpServerResponder>
#include <QTemporaryDir>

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

    ScopedRegistry registry;
    QTemporaryDir tempDir;
    LoopbackHttpServer backend;
};
