/*
 * Checks the simulated token service: a password or a refresh token is swapped for a new pair, and
 * only an access token opens a request. The fixture supplies the clock, so tests expire tokens by
 * moving a field forward and not by waiting. grant() returns an empty result on refusal, which is
 * why a successful grant is asserted before its tokens are read.
 */
#include <gtest/gtest.h>

#include "sim_tokens.h"

namespace {

QHash<QString, QString> passwordForm(const QString &password)
{
    return {{QStringLiteral("grant_type"), QStringLiteral("password")},
            {QStringLiteral("client_id"), QStringLiteral("services-cli")},
            {QStringLiteral("username"), QStringLiteral("screen")},
            {QStringLiteral("password"), password}};
}

class SimTokensTest : public testing::Test
{
protected:
    // The clock read by the lambda below. It is declared before tokens so that it is already set
    // if the constructor asks for the time.
    QDateTime now = QDateTime::fromString(QStringLiteral("2026-01-01T10:00:00Z"), Qt::ISODate);
    SimTokens tokens{QStringLiteral("screen"), QStringLiteral("s3cret-from-env"), 60,
                     [this] { return now; }};
};

} // namespace

TEST_F(SimTokensTest, PasswordGrantNeedsTheRightUserAndPassword)
{
    EXPECT_FALSE(tokens.grant(passwordForm(QStringLiteral("wrong"))));
    auto form = passwordForm(QStringLiteral("s3cret-from-env"));
    // The password is right this time, so the refusal can only come from the user name.
    form[QStringLiteral("username")] = QStringLiteral("other");
    EXPECT_FALSE(tokens.grant(form));
    const auto auth = tokens.grant(passwordForm(QStringLiteral("s3cret-from-env")));
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->expiresIn(), 60);
    EXPECT_TRUE(tokens.authorizes(QStringLiteral("Bearer ") + auth->accessToken()));
    // The bare token is refused without its "Bearer " prefix, and a refresh token is refused even
    // with it, so the two kinds are not interchangeable.
    EXPECT_FALSE(tokens.authorizes(auth->accessToken()));
    EXPECT_FALSE(tokens.authorizes(QStringLiteral("Bearer ") + auth->refreshToken()));
}

TEST_F(SimTokensTest, AccessTokenDiesAndRefreshGivesANewOneOnce)
{
    const auto first = tokens.grant(passwordForm(QStringLiteral("s3cret-from-env")));
    ASSERT_TRUE(first);
    // Lands exactly on the end of the 60 second lifetime: issued at 10:00:00, the token is already
    // refused at 10:01:00, so the limit itself is excluded.
    now = now.addSecs(60);
    EXPECT_FALSE(tokens.authorizes(QStringLiteral("Bearer ") + first->accessToken()));
    const QHash<QString, QString> refresh = {
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
        {QStringLiteral("refresh_token"), first->refreshToken()}};
    // The access token has expired by now, but the refresh token lives on its own clock and needs
    // no user name or password.
    const auto second = tokens.grant(refresh);
    ASSERT_TRUE(second);
    EXPECT_TRUE(tokens.authorizes(QStringLiteral("Bearer ") + second->accessToken()));
    EXPECT_FALSE(tokens.grant(refresh)) << "a refresh token is good for one swap";
}

TEST_F(SimTokensTest, RefreshTokenExpires)
{
    const auto auth = tokens.grant(passwordForm(QStringLiteral("s3cret-from-env")));
    ASSERT_TRUE(auth);
    // The same boundary as for access tokens: at exactly kRefreshSeconds the token is no longer
    // accepted.
    now = now.addSecs(SimTokens::kRefreshSeconds);
    EXPECT_FALSE(tokens.grant({{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                               {QStringLiteral("refresh_token"), auth->refreshToken()}}));
}

TEST(SimTokensOpenTest, EmptyConfiguredPasswordGrantsNothing)
{
    // Both sides hold the same default-constructed password, so a plain comparison would match;
    // the refusal has to come from a separate check for an unset password.
    SimTokens tokens(QStringLiteral("screen"), QString(), 60);
    EXPECT_FALSE(tokens.grant(passwordForm(QString())));
}
