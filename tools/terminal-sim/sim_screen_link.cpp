/*
 * Wraps contexts, ping echoes and settings in envelopes for one screen and puts them on its queue.
 * connectScreen() has to succeed first, because the stored terminal id supplies both the queue
 * name and the address inside the envelope. Everything published then passes through publish(),
 * which serializes the envelope for SimPublisher. Contexts and echoes share one sequence of
 * timestamps.
 */
#include "sim_screen_link.h"

#include <stdexcept>

#include <QUuid>

#include "app/models/rabbit/rabbit_message.h"
#include "sim_publisher.h"

SimScreenLink::SimScreenLink(SimPublisher &publisher, QString componentKey)
    : m_publisher(publisher)
    , m_componentKey(std::move(componentKey))
{}

void SimScreenLink::connectScreen(const QString &screenTerminalId)
{
    const QString previous = m_screenTerminalId;
    // queue() builds the name from this member, so it is set before the declaration. If that
    // throws, the old id comes back and later messages still go to the previous screen, if there
    // was one.
    m_screenTerminalId = screenTerminalId;
    try {
        m_publisher.declareQueue(queue());
    } catch (...) {
        m_screenTerminalId = previous;
        throw;
    }
}

QString SimScreenLink::queue() const
{
    return m_screenTerminalId + QLatin1Char('-') + m_componentKey;
}

QDateTime SimScreenLink::publishContext(const AppContext &context)
{
    const QDateTime createdAt = nextCreatedAt();
    publish(
        RabbitMessage(RabbitMessage::kMethodCreateTask,
                      CreateTaskData(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                     m_screenTerminalId, m_componentKey, 60,
                                     CreateTaskData::kMethodGsUpdateContext, context, createdAt)));
    return createdAt;
}

QDateTime SimScreenLink::publishPingEcho(const QString &taskId)
{
    const QDateTime createdAt = nextCreatedAt();
    publish(RabbitMessage(RabbitMessage::kMethodCreateTask,
                          CreateTaskData(taskId, m_screenTerminalId, m_componentKey, 60,
                                         CreateTaskData::kMethodGuestScreenPing, AppContext(),
                                         createdAt)));
    return createdAt;
}

void SimScreenLink::publishConfig(const TerminalConfigData &data)
{
    publish(RabbitMessage(RabbitMessage::kMethodUpdateConfig,
                          UpdateConfigData(m_screenTerminalId, m_componentKey, data)));
}

void SimScreenLink::deleteQueue()
{
    if (!hasScreen())
        throw std::runtime_error("no screen has connected yet");
    // The terminal id is kept, so hasScreen() stays true and later publishes still name this
    // queue.
    m_publisher.deleteQueue(queue());
}

QDateTime SimScreenLink::nextCreatedAt()
{
    // The screen drops a context older than the last one it applied; two publishes within one
    // millisecond must still be strictly ordered.
    QDateTime now = QDateTime::currentDateTimeUtc();
    // If the last stamp was 10:00:00.500 and the clock reads the same or earlier, the result is
    // 10:00:00.501, so a clock set back is covered too.
    if (m_lastCreatedAt.isValid() && now <= m_lastCreatedAt)
        now = m_lastCreatedAt.addMSecs(1);
    m_lastCreatedAt = now;
    return now;
}

void SimScreenLink::publish(const RabbitMessage &message)
{
    if (!hasScreen())
        throw std::runtime_error("no screen has connected yet");
    const std::string body = message.toJson().dump();
    m_publisher.publish(queue(), QByteArray(body.data(), qsizetype(body.size())));
}
