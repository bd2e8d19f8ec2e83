/*
 * Declares the controller that QML binds to. Its properties are read-only, so changes go through
 * the invokable methods, and two signals tell QML what to read again: one for the secret, one for
 * everything else.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include "support/tools/tools_event_bus.h"
#include "views/service/dialog_status.h"

// Held only by reference, so forward declarations are enough; DialogStatus and
// EventBusSubscription are members by value and need their full headers.
class ServiceOrvelBuildConfig;
class ServiceOrvelDebug;
class ServiceOrvelDesign;
class ToolsNavigator;

// The debug screen: style and theme switches, the configuration source, the log file switch,
// the logs viewer and the pairing reset. The switches themselves live in ServiceOrvelDebug.
class ScreenDebugController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentPreset READ currentPreset NOTIFY changed)
    Q_PROPERTY(QString presetChip READ presetChip NOTIFY changed)
    Q_PROPERTY(QString currentTheme READ currentTheme NOTIFY changed)
    Q_PROPERTY(QString themeChip READ themeChip NOTIFY changed)
    Q_PROPERTY(QString storedUrl READ storedUrl NOTIFY changed)
    Q_PROPERTY(QString storedSecret READ storedSecret NOTIFY storedSecretChanged)
    Q_PROPERTY(bool canUseBuiltInConfig READ canUseBuiltInConfig NOTIFY changed)

public:
    // The chip text that stands for "no override"; the setters compare against it exactly, case
    // included.
    static inline const QString kDefaultChip = QStringLiteral("Default");
    static inline const QStringList kLogFilterNames{QStringLiteral("Request"),
                                                    QStringLiteral("ToolsStorage"), QString()};

    // QML can create the element only through a constructor that needs no arguments; the other one
    // takes its services explicitly.
    explicit ScreenDebugController(QObject *parent = nullptr);
    ScreenDebugController(ServiceOrvelDesign &design, ServiceOrvelDebug &debug,
                          ServiceOrvelBuildConfig &buildConfig, ToolsNavigator &navigator,
                          ToolsEventBus &bus, DialogStatus status, QObject *parent = nullptr);

    QString currentPreset() const;
    QString presetChip() const;
    QString currentTheme() const;
    QString themeChip() const;
    QString storedUrl() const;
    QString storedSecret() const { return m_storedSecret; }
    bool canUseBuiltInConfig() const;

    Q_INVOKABLE void setPreset(const QString &chip);
    Q_INVOKABLE void setTheme(const QString &chip);
    Q_INVOKABLE void setUseDefaultConfig(bool value);
    Q_INVOKABLE void loadConfig(const QString &url, const QString &secret);
    Q_INVOKABLE void useBuiltInConfig();
    Q_INVOKABLE void switchLogsInFile();
    // Asks first, as the status dialog's unbind does: a stray tap must not unpair the screen.
    Q_INVOKABLE void resetPairing();
    Q_INVOKABLE void openLogs();
    Q_INVOKABLE void back();

Q_SIGNALS:
    // Shared by all properties except storedSecret, so one emission makes QML read each of them
    // again.
    void changed();
    void storedSecretChanged();

private:
    // Static, with a guarded pointer, so that the coroutine doesn't rely on an implicit this after
    // it resumes.
    static QCoro::Task<> readStoredSecret(ServiceOrvelBuildConfig &buildConfig,
                                          QPointer<ScreenDebugController> self);

    // The four services are not owned and must outlive the controller.
    ServiceOrvelDesign &m_design;
    ServiceOrvelDebug &m_debug;
    ServiceOrvelBuildConfig &m_buildConfig;
    ToolsNavigator &m_navigator;
    DialogStatus m_status;
    QString m_storedSecret;
    // The handler captures this, so the subscription is kept with the controller.
    EventBusSubscription m_designUpdates;
};
