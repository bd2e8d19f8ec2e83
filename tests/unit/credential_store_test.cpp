#include <gtest/gtest.h>

#include "support/test_registry.h"
#include "support/tools/tools_credential_store.h"

namespace {

// Without a session bus no secret service can answer.
class NoSecretServiceTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY"}) {
            saved.append({name, qgetenv(name)});
            qunsetenv(name);
        }
    }
    void TearDown() override
    {
        for (const auto &[name, value] : saved) {
            if (!value.isNull())
                qputenv(name, value);
        }
    }
    QList<QPair<const char *, QByteArray>> saved;
};

QCoro::Task<> scenario(ToolsCredentialStore &store, std::optional<QString> &afterWrite,
                       std::optional<QString> &afterRemove, bool &done)
{
    co_await store.write(QStringLiteral("key"), QStringLiteral("secret-value"));
    afterWrite = co_await store.read(QStringLiteral("key"));
    co_await store.remove(QStringLiteral("key"));
    afterRemove = co_await store.read(QStringLiteral("key"));
    done = true;
}

} // namespace

TEST_F(NoSecretServiceTest, SecretsStayInMemoryAndOutOfTheLog)
{
    ToolsCredentialStore store(QStringLiteral("guest-screen-tests"));
    std::optional<QString> afterWrite, afterRemove;
    bool done = false;
    auto task = scenario(store, afterWrite, afterRemove, done);
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_TRUE(store.isFallbackActive());
    EXPECT_EQ(afterWrite, QStringLiteral("secret-value"));
    EXPECT_FALSE(afterRemove);
    EXPECT_TRUE(logged(QStringLiteral("credential store unavailable")));
    for (const QString &line : loggedMessages())
        EXPECT_FALSE(line.contains(QStringLiteral("secret-value")));
}
