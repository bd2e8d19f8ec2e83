/*
 * Checks how deployment settings reach DeploymentSettings and ConfigProduct from an ini file, the
 * environment or a plain list of values. The fixture gives each test its own temporary directory
 * for files and clears the one environment variable a test sets. The last test builds candidate
 * directories there and checks which path findFile picks.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "configs/config_product.h"

namespace {

class DeploymentSettingsTest : public ::testing::Test
{
protected:
    // The environment belongs to the whole process: a password left behind would reach the tests
    // that follow, and the one without a file expects an empty password.
    void TearDown() override { qunsetenv("GUEST_SCREEN_AUTH_PASSWORD"); }

    QString writeIni(const QByteArray &text)
    {
        const QString path = dir.filePath("guest-screen.ini");
        QFile file(path);
        // A fatal ASSERT needs a function returning void, so this one only records the failure.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(DeploymentSettingsTest, ReadsTheIniFileAndLetsTheEnvironmentOverride)
{
    const QString path = writeIni("[auth]\npassword=from-file\n"
                                  "[settings]\nfallback_pin=4321\n");
    // The password stands in both places with different values, so the result shows which one won.
    // The pin is in the file alone.
    qputenv("GUEST_SCREEN_AUTH_PASSWORD", "from-env");
    const ConfigProduct config(DeploymentSettings::fromFile(path));
    EXPECT_EQ(config.authPassword(), "from-env");
    EXPECT_EQ(config.fallbackSettingsPin(), "4321");
    EXPECT_FALSE(config.deployment().has(DeploymentSettings::errorTrackingDsn));
}

TEST_F(DeploymentSettingsTest, MissingFileLeavesEverySettingAbsent)
{
    // Qt treats a null and an empty QString as equal, so an absent setting and an empty one look
    // the same in these comparisons.
    const ConfigProduct config(DeploymentSettings::fromFile(dir.filePath("none.ini")));
    EXPECT_EQ(config.authPassword(), QString());
    EXPECT_EQ(config.deployment().value(DeploymentSettings::terminalsBaseUrl), QString());
}

TEST_F(DeploymentSettingsTest, OperatorSwitchesAreOnOnlyWhenSaidSo)
{
    // Case and blanks around the word do not matter, so " TRUE " is on, but yes is no accepted
    // word and stays off.
    const struct
    {
        const char *value;
        bool on;
    } cases[] = {{"true", true}, {"1", true},    {" TRUE ", true}, {"false", false},
                 {"0", false},   {"yes", false}, {"", false}};
    for (const auto &c : cases) {
        const DeploymentSettings settings = DeploymentSettings::fromValues(
            {{QStringLiteral("diagnostics/report_frames"), QString::fromLatin1(c.value)}});
        EXPECT_EQ(settings.isOn(DeploymentSettings::reportFrames), c.on) << c.value;
    }
    // A key that is absent altogether counts as off.
    EXPECT_FALSE(DeploymentSettings::fromValues({}).isOn(DeploymentSettings::logToStderr));
}

TEST_F(DeploymentSettingsTest, FindsTheFirstFileAmongNamedExecutableUserAndSystemPlaces)
{
    const QString executableDir = dir.filePath("bin");
    const QString userDir = dir.filePath("user");
    const QString systemDir = dir.filePath("etc");
    const QString named = dir.filePath("named.ini");
    const auto fileIn = [](const QString &where) {
        return QDir(where).filePath(QString::fromLatin1(DeploymentSettings::kFileName));
    };
    const struct
    {
        const char *name;
        QStringList filesIn;
        QString namedFile;
        QString expected;
    } cases[] = {
        {"beside the executable first",
         {executableDir, userDir, systemDir},
         {},
         fileIn(executableDir)},
        {"the user's before the system's", {userDir, systemDir}, {}, fileIn(userDir)},
        {"the system's when alone", {systemDir}, {}, fileIn(systemDir)},
        {"none anywhere", {}, {}, QString()},
        {"a named file wins, even absent", {executableDir, systemDir}, named, named},
    };
    for (const auto &c : cases) {
        for (const QString &where : {executableDir, userDir, systemDir}) {
            // Each case starts from empty directories; otherwise a file left beside the executable
            // by the first case would win the later ones.
            QDir(where).removeRecursively();
            QDir().mkpath(where);
        }
        for (const QString &where : c.filesIn) {
            // Opening for writing creates an empty file, which is enough because the search goes
            // by existence and not by content.
            QFile file(fileIn(where));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(DeploymentSettings::findFile({c.namedFile, executableDir, userDir, systemDir}),
                  c.expected)
            << c.name;
    }
}
