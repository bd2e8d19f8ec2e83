#pragma once

#include <chrono>

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

class AppAssets;
class NavigatorKey;
class ServiceOrvelBuildConfig;
class ServiceOrvelDesign;
class ToolsEventBus;
class ToolsFlushbar;
class ToolsNavigator;
class ToolsProgressIndicator;
class ToolsStorage;

// The staff's debug switches, kept in the settings: debug mode (the overlay's icon), the log
// file, slowed HTTP answers and the standard design configuration. Also opens the debug screen
// and the data viewer.
class ServiceOrvelDebug : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool debugEnabled READ isDebugEnabled NOTIFY debugEnabledChanged)
    Q_PROPERTY(bool savedLogsInFile READ isSavedLogsInFile NOTIFY settingsChanged)
    Q_PROPERTY(bool slowRequests READ isSlowRequests WRITE setSlowRequests NOTIFY settingsChanged)
    Q_PROPERTY(QString slowRequestsUrl READ getSlowRequestsUrl WRITE setSlowRequestsUrl NOTIFY
                   settingsChanged)
    Q_PROPERTY(QString slowRequestsMs READ getSlowRequestsMs WRITE setSlowRequestsMs NOTIFY
                   settingsChanged)
    Q_PROPERTY(bool useDefaultConfig READ isUseDefaultConfig NOTIFY settingsChanged)

public:
    static inline const QString keyDebugEnabled =
        QStringLiteral("ServiceOrvelDebug.keyDebugEnabled");
    static inline const QString keyCachedLogsInFile =
        QStringLiteral("ServiceDebug.keyCachedLogsInFile");
    static inline const QString keySlowRequests = QStringLiteral("ServiceDebug.keySlowRequests");
    static inline const QString keySlowRequestsUrl =
        QStringLiteral("ServiceDebug.keySlowRequestsUrl");
    static inline const QString keySlowRequestsMs =
        QStringLiteral("ServiceDebug.keySlowRequestsMs");

    static constexpr std::chrono::milliseconds kDefaultReplayPause{10};

    // What the switches and screens act on.
    struct Services
    {
        ToolsStorage &storage;
        ToolsEventBus &events;
        ServiceOrvelDesign &design;
        ServiceOrvelBuildConfig &builds;
        const AppAssets &assets;
        ToolsProgressIndicator &progress;
        ToolsFlushbar &flushbar;
        ToolsNavigator &navigator;
        const NavigatorKey &navigatorKey;
    };

    // `replayPause`: between replayed log lines when the log file is switched.
    explicit ServiceOrvelDebug(Services services,
                               std::chrono::milliseconds replayPause = kDefaultReplayPause);

    // Until start-up is through, debug mode reads as off whatever is stored.
    bool debugSuppressed() const { return m_debugSuppressed; }
    void setDebugSuppressed(bool value);

    bool isDebugEnabled() const;
    void setDebugEnabled(bool value);

    bool isSavedLogsInFile() const;
    // Stores the negated switch and rebuilds the logger with it.
    QCoro::Task<> switchSavedLogsInFile();

    bool isSlowRequests() const;
    QString getSlowRequestsUrl() const;
    QString getSlowRequestsMs() const;
    // Each setter stores its value, then brings the HTTP slow-down in line with the stored ones.
    void setSlowRequests(bool value);
    void setSlowRequestsUrl(const QString &value);
    void setSlowRequestsMs(const QString &value);
    void updateSlowRequests();

    bool isUseDefaultConfig() const;
    // Stores the switch, recomputes the design and announces it.
    void setUseDefaultConfig(bool value);

    // Fetches the build configuration from the typed source and puts it in force; the source is
    // remembered (the secret in the credential store) only when the fetch succeeded. A failure
    // is logged and shown to staff; the configuration in force stays. True on success.
    QCoro::Task<bool> loadBuildConfig(QString url, QString secret);
    // Whether a backend configuration is in force and the packaged one would load instead.
    bool canUseBuiltInConfig() const;
    // Back to the packaged configuration: the remembered source is forgotten.
    QCoro::Task<> useBuiltInConfig();

    // A debug overlay was built: after the current frame, the logger is brought in line with
    // the stored file switch.
    Q_INVOKABLE void overlayBuilt();
    // The debug screen, with the sliding route, when a root navigator exists. Not for QML: the
    // views open it through the staff PIN (StaffGate).
    void openDebugScreen();
    // The data viewer for a payload handed out by a view's provider; nothing without one.
    Q_INVOKABLE void openDebugData(const QVariant &payload);
    // A payload without entries, for the views that have nothing to show but their name.
    Q_INVOKABLE QVariant titledPayload(const QString &title) const;

Q_SIGNALS:
    void debugEnabledChanged();
    void settingsChanged();

private:
    // A stored switch that is neither true nor false reads as off, with one log line.
    bool readBool(const QString &key) const;
    QString readText(const QString &key) const;

    // Keys whose corrupt value was reported already.
    mutable QSet<QString> m_reportedKeys;

    Services m_services;
    bool m_debugSuppressed = true;
    std::chrono::milliseconds m_replayPause;
};
