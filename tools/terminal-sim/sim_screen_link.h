#pragma once

#include <QDateTime>
#include <QString>

#include "app/models/app_context/app_context.h"
#include "app/models/connect/terminal_config_data.h"

class RabbitMessage;
class SimPublisher;

// The screen's queue on the broker as the terminal side sees it: created when the screen
// connects, then fed with envelopes addressed to that screen (its terminal id and component
// key), each context stamped with a creation time that never goes backwards.
class SimScreenLink
{
public:
    SimScreenLink(SimPublisher &publisher, QString componentKey);

    // Declares the screen's durable queue and makes it the addressee of what follows.
    void connectScreen(const QString &screenTerminalId);
    bool hasScreen() const { return !m_screenTerminalId.isEmpty(); }
    const QString &screenTerminalId() const { return m_screenTerminalId; }
    // The screen's terminal id, "-", the component key.
    QString queue() const;

    // Each returns the "created_at" it stamped. Throw std::runtime_error without a screen or
    // when the broker refuses.
    QDateTime publishContext(const AppContext &context);
    QDateTime publishPingEcho(const QString &taskId);
    void publishConfig(const TerminalConfigData &data);
    void deleteQueue();

private:
    QDateTime nextCreatedAt();
    void publish(const RabbitMessage &message);

    SimPublisher &m_publisher;
    QString m_componentKey;
    QString m_screenTerminalId;
    QDateTime m_lastCreatedAt;
};
