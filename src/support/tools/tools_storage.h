#pragma once

#include <memory>
#include <optional>

#include <QSet>
#include <QString>

class QSettings;

// Key-value storage of texts and booleans over the platform preferences store, a file only its
// owner may read. Every access is logged with the tag "ToolsStorage"; the values of credentials
// and of the guest data kept for safe mode are never logged.
class ToolsStorage
{
public:
    // An empty path means the platform's default store for this application.
    explicit ToolsStorage(QString filePath = {});
    ~ToolsStorage();

    void init();

    std::optional<QString> getStringNullable(const QString &key, bool withLogs = true);
    QString getString(const QString &key);
    bool getBool(const QString &key, bool withLogs = true);
    void putString(const QString &key, const QString &value);
    void putBool(const QString &key, bool value);
    void remove(const QString &key);
    // Writes what was put to disk now; otherwise that happens at the next event-loop turn.
    void sync();

    // Keys whose values the log never shows.
    static const QSet<QString> &unloggedKeys();

private:
    QSettings &settings();
    static void restrictToOwner(const QString &path);
    void logValue(const QString &action, const QString &key, const QString &value);

    QString m_filePath;
    std::unique_ptr<QSettings> m_settings;
};
