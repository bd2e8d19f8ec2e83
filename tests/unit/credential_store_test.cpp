#include <gtest/gtest.h>

#include "support/run_to_end.h"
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

// What the store reads after a write and after a removal of the same key.
QCoro::Task<std::pair<std::optional<QString>, std::optional<QString>>>
scenario(ToolsCredentialStore *store)
{
    co_await store->write(QStringLiteral("key"), QStringLiteral("secret-value"));
    std::optional<QString> afterWrite = co_await store->read(QStringLiteral("key"));
    co_await store->remove(QStringLiteral("key"));
    std::optional<QString> afterRemove = co_await store->read(QStringLiteral("key"));
    co_return std::make_pair(std::move(afterWrite), std::move(afterRemove));
}

} // namespace

TEST_F(NoSecretServiceTest, SecretsStayInMemoryAndOutOfTheLog)
{
    ToolsCredentialStore store(QStringLiteral("guest-screen-tests"));
    const auto [afterWrite, afterRemove] = runToEnd(scenario(&store));
    EXPECT_TRUE(store.isFallbackActive());
    EXPECT_EQ(afterWrite, QStringLiteral("secret-value"));
    EXPECT_FALSE(afterRemove);
    EXPECT_TRUE(logged(QStringLiteral("credential store unavailable")));
    for (const QString &line : loggedMessages())
        EXPECT_FALSE(line.contains(QStringLiteral("secret-value")));
}
