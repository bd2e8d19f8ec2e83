/*
 * Loads the installation's settings into one map from ini name to text. load() lists the candidate
 * places, picks a single file, reads it and lays the environment variables on top, so two files
 * are never merged. Later reads through value() and isOn() see only that map, not the file or the
 * environment. The file's path and whether it held a secret are kept beside the map for the
 * permission check.
 */
#include "deployment_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
// Both passes of fromFile() go by this list: a key missing here is read neither from the file nor
// from the environment.
constexpr DeploymentSettings::Key kAllKeys[] = {
    DeploymentSettings::authPassword,
    DeploymentSettings::authBaseUrl,
    DeploymentSettings::payloadsBaseUrl,
    DeploymentSettings::terminalsBaseUrl,
    DeploymentSettings::errorTrackingDsn,
    DeploymentSettings::logEndpoint,
    DeploymentSettings::logUser,
    DeploymentSettings::logPassword,
    DeploymentSettings::logPushIntervalSeconds,
    DeploymentSettings::fallbackSettingsPin,
    DeploymentSettings::configBackendUrl,
    DeploymentSettings::configBackendSecret,
    DeploymentSettings::configBackendDevBaseUrl,
    DeploymentSettings::designMockToken,
    DeploymentSettings::designMockApiUrl,
    DeploymentSettings::logToStderr,
    DeploymentSettings::reportFrames,
    DeploymentSettings::keepDebugIcon,
    DeploymentSettings::renderer,
    DeploymentSettings::guestDisplay,
    DeploymentSettings::brokerTls,
    DeploymentSettings::brokerCaFile,
};

// What nobody but the screen's account should read.
constexpr DeploymentSettings::Key kSecretKeys[] = {
    DeploymentSettings::authPassword,        DeploymentSettings::errorTrackingDsn,
    DeploymentSettings::logPassword,         DeploymentSettings::fallbackSettingsPin,
    DeploymentSettings::configBackendSecret, DeploymentSettings::designMockToken,
};
} // namespace

DeploymentSettings::Locations DeploymentSettings::standardLocations()
{
    Locations locations;
    locations.namedFile = qEnvironmentVariable("GUEST_SCREEN_SETTINGS");
    // applicationDirPath() needs an application object; without one the directory stays empty and
    // findFile() skips it.
    if (QCoreApplication::instance())
        locations.executableDir = QCoreApplication::applicationDirPath();
    locations.userConfigDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
#ifdef GS_SYSTEM_SETTINGS_DIR
    locations.systemDir = QStringLiteral(GS_SYSTEM_SETTINGS_DIR);
#endif
    return locations;
}

QString DeploymentSettings::findFile(const Locations &locations)
{
    // Returned without checking that it exists, so a mistyped path does not fall back to the other
    // places; fromFile() then reads no file and only the environment counts.
    if (!locations.namedFile.isEmpty())
        return locations.namedFile;
    // The order is the precedence: the first directory that holds the file wins, and the rest are
    // not looked at.
    for (const QString &dir :
         {locations.executableDir, locations.userConfigDir, locations.systemDir}) {
        if (dir.isEmpty())
            continue;
        const QString path = QDir(dir).filePath(QString::fromLatin1(kFileName));
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

DeploymentSettings DeploymentSettings::load()
{
    return fromFile(findFile(standardLocations()));
}

DeploymentSettings DeploymentSettings::fromFile(const QString &path)
{
    DeploymentSettings result;
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        result.m_sourcePath = path;
        QSettings ini(path, QSettings::IniFormat);
        for (const Key &key : kAllKeys) {
            const QString value = ini.value(QString::fromLatin1(key.ini)).toString();
            // An empty entry is left out, as if the key were not in the file.
            if (!value.isEmpty())
                result.m_values.insert(QString::fromLatin1(key.ini), value);
        }
        // Judged by the file alone: a secret that comes from the environment does not count, while
        // one in the file counts even if the environment overrides it.
        for (const Key &key : kSecretKeys)
            result.m_fileHoldsSecret |=
                !ini.value(QString::fromLatin1(key.ini)).toString().isEmpty();
    }
    for (const Key &key : kAllKeys) {
        // Runs after the file so that the environment wins. A variable that is set but empty also
        // counts and replaces the file's value with an empty text.
        if (qEnvironmentVariableIsSet(key.env))
            result.m_values.insert(QString::fromLatin1(key.ini), qEnvironmentVariable(key.env));
    }
    return result;
}

DeploymentSettings DeploymentSettings::fromValues(QHash<QString, QString> values)
{
    // No file is involved, so the source path is left unset.
    DeploymentSettings result;
    result.m_values = std::move(values);
    return result;
}

QString DeploymentSettings::value(Key key) const
{
    // A key without a value reads as an empty string, the same as one set to empty.
    return m_values.value(QString::fromLatin1(key.ini));
}

bool DeploymentSettings::isOn(Key key) const
{
    // Case and surrounding blanks are ignored, so " TRUE " is on, while "yes" and "on" are off.
    const QString text = value(key).trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

bool DeploymentSettings::secretsReadableByOthers() const
{
    // Permissions are read at the time of the call, not at load, and only when the file held a
    // secret.
    return m_fileHoldsSecret &&
           QFileInfo(m_sourcePath).permissions().testFlag(QFileDevice::ReadOther);
}
