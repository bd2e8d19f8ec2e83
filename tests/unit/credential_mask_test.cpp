#include <gtest/gtest.h>

#include "support/tools/credential_mask.h"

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

TEST(CredentialMask, KnowsCredentialNamesByTheirLastWord)
{
    for (const char *name :
         {"password", "rabbit_mq_password", "passwd", "access_token", "refreshToken", "token",
          "client_secret", "debug-secret", "api_key", "yandex_web_api_key", "app_metrica_key",
          "settings_pin", "settingsPin", "Authorization", "Proxy-Authorization"})
        EXPECT_TRUE(CredentialMask::isCredentialName(QString::fromLatin1(name))) << name;
    for (const char *name : {"token_type", "component_key", "key", "ping", "guest_screen_ping",
                             "pinned", "user", "expires_in", "grant_type", "title"})
        EXPECT_FALSE(CredentialMask::isCredentialName(QString::fromLatin1(name))) << name;
}

// Log lines and reports carry credentials in many shapes; each one is masked in place.
TEST(CredentialMask, MasksEveryShapeACredentialTravelsIn)
{
    const struct
    {
        const char *text;
        const char *masked;
    } cases[] = {
        // A connect answer: the broker password one level down, other members kept as they are.
        {R"({"id":"s-9","rabbit_mq_config":{"user":"screen","password":"p@ss, \"x\"","port":5672}})",
         R"({"id":"s-9","rabbit_mq_config":{"user":"screen","password":"***","port":5672}})"},
        // A token answer in a list, and a number-valued PIN.
        {R"([{"access_token":"a.b.c","token_type":"Bearer","settings_pin":1234}])",
         R"([{"access_token":"***","token_type":"Bearer","settings_pin":"***"}])"},
        // JSON quoted inside JSON text (an error report's body).
        {R"({"data":"{\"refresh_token\":\"r-1\",\"detail\":\"no\"}"})",
         R"({"data":"{\"refresh_token\":\"***\",\"detail\":\"no\"}"})"},
        // A form body, alone and inside a log line.
        {"grant_type=password&client_id=cli&username=u&password=s3cr%26t",
         "grant_type=password&client_id=cli&username=u&password=***"},
        {"data[grant_type=password&password=abc] token=xyz",
         "data[grant_type=password&password=***] token=***"},
        // Authorization values anywhere.
        {"headers[{Authorization: Bearer eyJ.a-b_c}]", "headers[{Authorization: Bearer ***}]"},
        {"Basic dXNlcjpwYXNz==", "Basic ***"},
        // Token headers in a header list and in a line of their own; other headers stay.
        {"headers[{Accept: image/png, X-Figma-Token: figd_a-B.c~9, Content-Type: text/plain}]",
         "headers[{Accept: image/png, X-Figma-Token: ***, Content-Type: text/plain}]"},
        {"X-Figma-Token:figd_abc\nx-figma-token: figd_def",
         "X-Figma-Token:***\nx-figma-token: ***"},
        // The user info of an address, and cookies a server sets.
        {"Request => [GET https://screen:p%40ss@api.test/v1?a=1] amqp://u:pw@127.0.0.1:5672/",
         "Request => [GET https://***@api.test/v1?a=1] amqp://***@127.0.0.1:5672/"},
        {"headers[{content-type: text/plain, set-cookie: sid=abc123; Path=/}]",
         "headers[{content-type: text/plain, set-cookie: ***; Path=/}]"},
        // Nothing to mask: the text comes back unchanged.
        {R"({"grant_type":"password","title":"password","component_key":"k"})",
         R"({"grant_type":"password","title":"password","component_key":"k"})"},
        {"TerminalConnection: старт watch интервалСек[60]",
         "TerminalConnection: старт watch интервалСек[60]"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CredentialMask::mask(QString::fromUtf8(c.text)), QString::fromUtf8(c.masked))
            << c.text;
        // Masking twice changes nothing more.
        EXPECT_EQ(CredentialMask::mask(CredentialMask::mask(QString::fromUtf8(c.text))),
                  QString::fromUtf8(c.masked))
            << c.text;
    }
}

TEST(CredentialMask, MasksJsonAtAnyDepthAndTheTextsInIt)
{
    const auto json = nlohmann::ordered_json::parse(R"({
        "request": {"headers": {"Authorization": "Bearer t", "Accept": "*/*"},
                    "data": "grant_type=password&password=pw"},
        "values": [{"nested": [{"client_secret": {"deep": true}}]}],
        "message": "{\"password\":\"pw\"}",
        "count": 3
    })");
    const auto expected = nlohmann::ordered_json::parse(R"({
        "request": {"headers": {"Authorization": "***", "Accept": "*/*"},
                    "data": "grant_type=password&password=***"},
        "values": [{"nested": [{"client_secret": "***"}]}],
        "message": "{\"password\":\"***\"}",
        "count": 3
    })");
    EXPECT_EQ(CredentialMask::mask(json), expected);
}
