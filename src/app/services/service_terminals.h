#pragma once

#include <chrono>
#include <optional>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include "app/models/connect/attribute.h"
#include "app/models/connect/connect_response.h"
#include "app/models/connect/terminal_config_data.h"
#include "app/models/tasks/task_response.h"
#include "connect_options.h"
#include "subscribe_options.h"
#include "support/registry/registry.h"
#include "terminals_task_helpers.h"

class Clock;
class Config;
class ServiceAppContext;
class ServiceConnectionHealth;
class ServiceDevice;
class ServicePayloads;
class ServiceRabbit;
class ToolsCredentialStore;
class ToolsStorage;

// The screen's registration on the terminal backend: its own terminal id, kept forever, and
// the answer of the last connect. The broker password of that answer lives in memory only.
class ServiceTerminals : public QObject, public Disposable
{
    Q_OBJECT

public:
    // Where the registration is kept, what a connect reports of the screen, the listener it
    // starts, the stores a subscribe fills, and the terminal backend.
    struct Collaborators
    {
        const Config &config;
        ToolsStorage &storage;
        ToolsCredentialStore &credentials;
        Clock &clock;
        ServiceDevice &device;
        ServicePayloads &payloads;
        ServiceAppContext &appContext;
        ServiceRabbit &rabbit;
        ServiceConnectionHealth &health;
        TaskBackend backend;
        // The application's version as the build stamped it; absent when it was given none.
        std::optional<QString> appVersion;
    };

    explicit ServiceTerminals(
        Collaborators collaborators,
        std::chrono::milliseconds taskPollInterval = TerminalsTaskHelpers::kPollInterval,
        std::chrono::milliseconds taskMaxWait = TerminalsTaskHelpers::kMaxWait);

    static inline const QString keyTerminalId = QStringLiteral("ServiceTerminals.keyTerminalId");
    static inline const QString keyStorage = QStringLiteral("ServiceTerminals.keyStorage");
    // The credential store's entry for the answer's settings PIN, which the plain settings never
    // hold.
    static inline const QString keySettingsPin = QStringLiteral("ServiceTerminals.keySettingsPin");

    // Restores the stored connect answer with its settings PIN and the terminal id; the first
    // start creates the id.
    QCoro::Task<> init();
    void onDispose() override {}

    // Registers the screen with the terminal backend and starts the broker listener from the
    // answer.
    QCoro::Task<ConnectResponse> sendConnect(ConnectOptions options = {});
    // Asks the POS terminal's plugin for its context and every later change. Completes without
    // a value when the screen is not paired.
    QCoro::Task<std::optional<TaskResponse>> sendSubscribe(SubscribeOptions options = {});

    void setData(std::optional<ConnectResponse> connectResponse);
    // A configuration pushed over the broker; kept in memory until the next connect.
    void updateConfig(const TerminalConfigData &data);
    void clear();

    // The PIN of the connect answer, else the configured fallback.
    QString getSettingsPin() const;
    // Connected, consuming and showing a context: the display works.
    bool isOperational() const;
    void updateSubscribedAt();

    const QString &terminalId() const { return m_terminalId; }
    const std::optional<ConnectResponse> &connectData() const { return m_connectData; }
    const std::optional<QDateTime> &subscribedAt() const { return m_subscribedAt; }

Q_SIGNALS:
    // The pairing is gone: the link supervision starts afresh.
    void cleared();
    // A subscribe task completed; `restartWatch` when its caller wants the link watch restarted.
    void subscribeSucceeded(bool restartWatch);

private:
    QCoro::Task<QList<Attribute>> connectAttributes();
    // `brokerContextsBefore`: the broker's applied context count when the task was created.
    QCoro::Task<TaskResponse> settleSubscribe(TaskResponse task, SubscribeOptions options,
                                              qint64 startedMs, quint64 brokerContextsBefore);
    // The answer's JSON with the broker password emptied: what may be logged.
    static QString withoutPasswordText(const ConnectResponse &response);
    // What the plain settings keep: that, without the settings PIN either.
    static QString storedText(const ConnectResponse &response);
    static ConnectResponse withSettingsPin(const ConnectResponse &response,
                                           std::optional<QString> pin);
    // Keeps the answer's PIN in the credential store, or forgets the one kept there.
    void storeSettingsPin(const std::optional<ConnectResponse> &response);

    const Collaborators m_with;
    const std::chrono::milliseconds m_taskPollInterval;
    const std::chrono::milliseconds m_taskMaxWait;
    QString m_terminalId;
    std::optional<ConnectResponse> m_connectData;
    std::optional<QDateTime> m_subscribedAt;
};
