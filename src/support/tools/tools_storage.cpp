/*
 * Keeps texts and booleans in a QSettings object created on first use and held as long as the
 * storage lives. The accessors reach it through settings(), so init() only brings forward the
 * creation of the file and the change of its permissions. Log entries go through one tag, and
 * logValue() decides whether the value appears in them.
 */
#include "tools_storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "support/libs/logger/logger_extension.h"

namespace {
const QString kStorageTag = QStringLiteral("ToolsStorage");
}

ToolsStorage::ToolsStorage(QString filePath)
    : m_filePath(std::move(filePath))
{}

ToolsStorage::~ToolsStorage() = default;

// A new key with a confidential value must be added to this set: logValue() prints the value of
// every key it does not find here.
const QSet<QString> &ToolsStorage::unloggedKeys()
{
    // The last order shown holds the guest's name and phone: that it was saved is enough.
    static const QSet<QString> keys{QStringLiteral("ServiceAuth.keyStorageAuthData"),
                                    QStringLiteral("ServiceTerminals.keyStorage"),
                                    QStringLiteral("ServiceCrashLoop.keyLastGoodContext")};
    return keys;
}

void ToolsStorage::init()
{
    settings();
}

QSettings &ToolsStorage::settings()
{
    if (!m_settings) {
        // With an empty path QSettings derives the location from the application's organization
        // and name, so these must be set before the first access.
        m_settings = m_filePath.isEmpty()
                         ? std::make_unique<QSettings>()
                         : std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
        // Done before the object is handed out, so that no value is written ahead of it.
        restrictToOwner(m_settings->fileName());
    }
    return *m_settings;
}

void ToolsStorage::restrictToOwner(const QString &path)
{
    // Made before the first write: QSettings replaces the file through QSaveFile, which keeps
    // the permissions of the file it replaces, and a new file would get the umask's.
    QFile file(path);
    // Permissions can only be set on an existing file, so a missing one is created empty first,
    // along with its directories.
    if (!file.exists()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.close();
    }
    // A failure here is logged and not thrown; the storage goes on working with the file as it is.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        TaggedLogger::error(
            kStorageTag,
            QStringLiteral("права файла настроек не изменены [%1]").arg(file.errorString()));
}

void ToolsStorage::logValue(const QString &action, const QString &key, const QString &value)
{
    if (unloggedKeys().contains(key))
        TaggedLogger::info(kStorageTag, action + QLatin1Char('[') + key + QLatin1Char(']'));
    else
        TaggedLogger::info(kStorageTag, action + QLatin1Char('[') + key + QStringLiteral("][") +
                                            value + QLatin1Char(']'));
}

std::optional<QString> ToolsStorage::getStringNullable(const QString &key, bool withLogs)
{
    const QVariant value = settings().value(key);
    // Keeps an absent key apart from a stored empty text: the first gives nullopt and is logged as
    // `null`, the second gives an empty string. getString() merges the two.
    const std::optional<QString> result =
        value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
    if (withLogs)
        logValue(QStringLiteral("getString"), key, result.value_or(QStringLiteral("null")));
    return result;
}

QString ToolsStorage::getString(const QString &key)
{
    return getStringNullable(key).value_or(QString());
}

bool ToolsStorage::getBool(const QString &key, bool withLogs)
{
    // An absent key reads as false. A value reloaded from an INI file arrives as text, and
    // toBool() turns `true` and `false` back into booleans.
    const bool result = settings().value(key, false).toBool();
    if (withLogs)
        logValue(QStringLiteral("getString"), key,
                 result ? QStringLiteral("true") : QStringLiteral("false"));
    return result;
}

void ToolsStorage::putString(const QString &key, const QString &value)
{
    logValue(QStringLiteral("putString"), key, value);
    settings().setValue(key, value);
}

void ToolsStorage::putBool(const QString &key, bool value)
{
    logValue(QStringLiteral("putString"), key,
             value ? QStringLiteral("true") : QStringLiteral("false"));
    settings().setValue(key, value);
}

void ToolsStorage::remove(const QString &key)
{
    TaggedLogger::info(kStorageTag, QStringLiteral("remove[") + key + QLatin1Char(']'));
    settings().remove(key);
}

void ToolsStorage::sync()
{
    // Besides writing, QSettings takes in changes that other processes have made to the file.
    settings().sync();
}
