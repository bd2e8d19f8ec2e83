#include <gtest/gtest.h>

#include "app/app.h"
#include "configs/config_product.h"
#include "support/test_registry.h"

namespace {

class FallbackSettingsPinTest : public RegistryTest
{
protected:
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
        registry->unregister<Config>();
        configure(c.setting);
        EXPECT_EQ(service<Config>().fallbackSettingsPin(), c.pin);
        const qsizetype before = loggedErrorMessages().size();
        App::checkFallbackSettingsPin();
        const QStringList errors = loggedErrorMessages().mid(before);
        if (!c.error) {
            EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
            continue;
        }
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.front().contains(QString::fromUtf8(c.error)))
            << qPrintable(errors.front());
        EXPECT_TRUE(errors.front().contains(QStringLiteral("[settings/fallback_pin]")));
        if (!c.setting.trimmed().isEmpty()) {
            EXPECT_FALSE(errors.front().contains(c.setting.trimmed()));
        }
    }
}
