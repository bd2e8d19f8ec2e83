/*
 * Checks two start-up checks of the deployment settings by the log lines they leave. The PIN test
 * puts a Config built from in-memory values into the registry, while the file test writes a real
 * ini file and changes its permissions. Both go through a table of cases, note the length of the
 * log before each check and look only at the lines added after it.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/app.h"
#include "configs/config_product.h"
#include "support/test_registry.h"

namespace {

class FallbackSettingsPinTest : public RegistryTest
{
protected:
    // A null PIN leaves the key out altogether, while an empty one is stored as an empty value, so
    // the table can tell an absent setting from a blank one.
    void configure(const QString &fallbackPin)
    {
        QHash<QString, QString> values;
        if (!fallbackPin.isNull())
            values.insert(QStringLiteral("settings/fallback_pin"), fallbackPin);
        registry->registerSingleton<Config>(
            std::make_shared<ConfigProduct>(DeploymentSettings::fromValues(values)));
    }
};

} // namespace

// Only four digits make a fallback PIN; anything else is one error line at start and no PIN,
// which keeps the staff settings locked.
TEST_F(FallbackSettingsPinTest, OnlyFourDigitsMakeAPinAndAnythingElseIsOneErrorLine)
{
    // The row in Arabic-Indic digits holds four characters for which QChar::isDigit() is true, so
    // a check by Unicode digit class would wrongly take it for a PIN.
    const struct
    {
        QString setting; // null: absent
        QString pin;
        const char *error;
    } cases[] = {
        {QStringLiteral("4321"), QStringLiteral("4321"), nullptr},
        {QStringLiteral("0000"), QStringLiteral("0000"), nullptr},
        {QString(), QString(), "Резервный пинкод настроек не задан"},
        {QStringLiteral(""), QString(), "Резервный пинкод настроек не задан"},
        {QStringLiteral("123"), QString(), "Резервный пинкод настроек задан неверно"},
        {QStringLiteral("12345"), QString(), "Резервный пинкод настроек задан неверно"},
        {QStringLiteral("12a4"), QString(), "Резервный пинкод настроек задан неверно"},
        {QStringLiteral(" 1234"), QString(), "Резервный пинкод настроек задан неверно"},
        {QStringLiteral("١٢٣٤"), QString(), "Резервный пинкод настроек задан неверно"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        // The Config of the row before has to leave the registry before configure() registers the
        // next one.
        registry->unregister<Config>();
        configure(c.setting);
        EXPECT_EQ(service<Config>().fallbackSettingsPin(), c.pin);
        // The log keeps growing over the rows, so mid(before) cuts out just the lines written by
        // this one check.
        const qsizetype before = loggedMessagesAt().size();
        App::checkFallbackSettingsPin(service<Config>());
        const QStringList errors = loggedMessagesAt().mid(before);
        if (!c.error) {
            EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
            continue;
        }
        // An assertion rather than an expectation, because front() on an empty list would be
        // undefined.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.front().contains(QString::fromUtf8(c.error)))
            << qPrintable(errors.front());
        EXPECT_TRUE(errors.front().contains(QStringLiteral("[settings/fallback_pin]")));
        // The rejected value must not be repeated in the log. Null and blank settings are skipped
        // because every string contains the empty string; trimming makes " 1234" be searched for
        // as 1234.
        if (!c.setting.trimmed().isEmpty()) {
            EXPECT_FALSE(errors.front().contains(c.setting.trimmed()));
        }
    }
}

// The deployment's file may hold the screen's passwords: every user of the machine reading it is
// worth one warning at start, which names the file and never a value.
TEST_F(FallbackSettingsPinTest, ASettingsFileWithSecretsThatOthersMayReadIsOneWarning)
{
    using P = QFileDevice::Permission;
    // Each set adds one read bit to the one before, so the step from group to everyone isolates
    // ReadOther as the bit that brings the warning.
    const QFileDevice::Permissions ownerOnly = P::ReadOwner | P::WriteOwner;
    const QFileDevice::Permissions group = ownerOnly | P::ReadGroup;
    const QFileDevice::Permissions everyone = group | P::ReadOther;
    // The last row is readable by everyone but its password is empty, so there is no secret to
    // warn about; an address alone is none.
    const struct
    {
        const char *content;
        QFileDevice::Permissions permissions;
        bool warns;
    } cases[] = {
        {"[auth]\npassword=s3cret-value\n", everyone, true},
        {"[log_shipping]\npassword=s3cret-value\n", everyone, true},
        {"[settings]\nfallback_pin=4321\n", everyone, true},
        {"[auth]\npassword=s3cret-value\n", group, false},
        {"[auth]\npassword=s3cret-value\n", ownerOnly, false},
        {"[auth]\npassword=\n[backends]\nauth_base_url=https://auth.test\n", everyone, false},
    };
    // All rows write to the same path, so each one must replace both the content and the
    // permissions left by the row before.
    const QString path = tempDir.filePath(QStringLiteral("guest-screen.ini"));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.content) + " " + std::to_string(int(c.permissions)));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        // The permissions are set after the content is written and closed, and before the settings
        // are read from the file.
        ASSERT_TRUE(file.setPermissions(c.permissions));
        const qsizetype before = loggedMessagesAt(LogLevel::Warning).size();
        App::checkSettingsFileAccess(DeploymentSettings::fromFile(path));
        const QStringList warnings = loggedMessagesAt(LogLevel::Warning).mid(before);
        if (!c.warns) {
            EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
            continue;
        }
        ASSERT_EQ(warnings.size(), 1);
        // The path is searched for with its brackets, so the whole path has to be in the warning
        // and not just a part of it.
        EXPECT_TRUE(warnings.front().contains(QLatin1Char('[') + path + QLatin1Char(']')))
            << qPrintable(warnings.front());
        EXPECT_FALSE(warnings.front().contains(QStringLiteral("s3cret")))
            << qPrintable(warnings.front());
        EXPECT_FALSE(warnings.front().contains(QStringLiteral("4321")));
    }
}
