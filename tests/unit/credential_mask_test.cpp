#include <gtest/gtest.h>

#include "app/libs/orvel_core/tools/credential_mask.h"

TEST(CredentialMask, MasksEveryCredentialValueAtAnyDepthAndKeepsTheRest)
{
    const QString text = QStringLiteral(
        R"({"title": "api_key", "intercom_ios_api_key": "a\"b",
  "config": {"app_metrica_key": 12345, "maps": {"api_key" :  "k", "yandex_web_api_key": null},
             "click_house_password": {"nested": ["x"]}, "click_house_user_name": "user"},
  "intercom_android_api_key":"z"})");
    const QString masked = CredentialMask::mask(text);
    EXPECT_EQ(masked, QStringLiteral(
                          R"({"title": "api_key", "intercom_ios_api_key": "***",
  "config": {"app_metrica_key": "***", "maps": {"api_key" :  "***", "yandex_web_api_key": "***"},
             "click_house_password": "***", "click_house_user_name": "user"},
  "intercom_android_api_key":"***"})"));
}

TEST(CredentialMask, LeavesTextWithoutCredentialsAndBrokenTextAlone)
{
    const QString plain = QStringLiteral(R"({"preset": "modern"})");
    EXPECT_EQ(CredentialMask::mask(plain), plain);
    // A cut-off text is still masked up to where it ends.
    EXPECT_EQ(CredentialMask::mask(QStringLiteral(R"({"api_key": "abc)")),
              QStringLiteral(R"({"api_key": "***")"));
}
