#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include <QObject>
#include <QString>

#include "app/models/app_context/app_context.h"
#include "app/models/tasks/task_response.h"

class SimFaults;

// The terminal backend's tasks. A "guest_screen_subscribe" task stays open for a while (the
// plugin is busy answering) and then completes with the POS terminal's current context, or
// fails with an offline message when that fault is on. A "guest_screen_ping" task is handed
// back to the screen over the broker; it completes when its echo is sent.
class SimTaskBoard : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultSubscribeDelayMs = 1500;
    static inline const QString kOfflineMessage = QStringLiteral("Terminal is offline");

    struct Hooks
    {
        // The context the plugin answers a subscribe with.
        std::function<AppContext()> currentContext;
        // Publishes the echo of a ping; throws when the broker refuses.
        std::function<void(const QString &taskId)> echoPing;
        std::function<void(const QString &line)> log;
    };

    SimTaskBoard(const SimFaults &faults, Hooks hooks, QObject *parent = nullptr);

    void setSubscribeDelayMs(int delayMs) { m_subscribeDelayMs = delayMs; }

    // A task request (a TaskData body) for the component of a terminal. Throws
    // std::invalid_argument when the body is not a task this backend knows.
    TaskResponse create(const QString &terminalId, const QString &componentKey,
                        const nlohmann::ordered_json &body);
    std::optional<TaskResponse> find(const QString &id) const;

private:
    void settle(const QString &id, qint64 status, std::optional<nlohmann::ordered_json> result);
    void settleSubscribe(const QString &id);
    void sendEcho(const QString &id);

    const SimFaults &m_faults;
    Hooks m_hooks;
    int m_subscribeDelayMs = kDefaultSubscribeDelayMs;
    std::map<QString, TaskResponse> m_tasks;
};
