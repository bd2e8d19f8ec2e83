// The routing of the queue's messages; part of ServiceRabbit.

#include <QStringDecoder>

#include "app/models/rabbit/rabbit_message.h"
#include "app/services/service_app_context.h"
#include "app/services/service_payloads.h"
#include "configs/config.h"
#include "service_connection_health.h"
#include "service_rabbit.h"
#include "service_terminals.h"
#include "support/json/json_parser.h"
#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/clock.h"

namespace {
const QString kReasonAddress = QStringLiteral("несовпадение_terminal_или_component");
const QString kReasonPayloadTerminal = QStringLiteral("несовпадение_payload_terminal");
const QString kReasonFuture = QStringLiteral("createdAt_из_будущего");
const QString kReasonOld = QStringLiteral("старое_сообщение");
const QString kReasonMethod = QStringLiteral("неподдерживаемый_метод");

QString timeText(const std::optional<QDateTime> &time)
{
    return time ? time->toString(Qt::ISODateWithMs) : QStringLiteral("null");
}

QString orNull(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

void ignore(const QString &reason)
{
    service<ServiceConnectionHealth>().markRabbitIgnored(reason);
}
} // namespace

void ServiceRabbit::onMessage(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    try {
        logD(QStringLiteral("Received ") + text);
        service<ServiceConnectionHealth>().markRabbitMessageReceived();
        dispatch(body);
    } catch (const std::exception &e) {
        try {
            logE(QStringLiteral("Failed decode payload [%1]").arg(text), e);
            service<ServiceConnectionHealth>().markRabbitDecodeError(errorText(e));
            if (Registry::current().isRegistered<ErrorReporter>())
                service<ErrorReporter>().captureException(e);
        } catch (...) {
            // A failing log or report must not end the consumer either.
        }
    } catch (...) {
        logE(QStringLiteral("Failed decode payload [%1] unknown exception").arg(text));
    }
}

void ServiceRabbit::dispatch(const QByteArray &body)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    static_cast<void>(utf8(body));
    if (utf8.hasError())
        throw std::runtime_error("body is not valid UTF-8");
    const nlohmann::ordered_json json =
        JsonParser::parse(std::string_view(body.constData(), size_t(body.size())));
    if (!json.is_object())
        throw std::runtime_error("body is not a JSON object");
    const RabbitMessage message = RabbitMessage::fromJson(json);

    QString terminalId;
    QString componentKey;
    if (const auto *config = std::get_if<UpdateConfigData>(&message.data())) {
        terminalId = config->terminalId();
        componentKey = config->key();
    } else if (const auto *task = std::get_if<CreateTaskData>(&message.data())) {
        terminalId = task->terminalId();
        componentKey = task->componentKey();
    }
    const QString localId = service<ServiceTerminals>().terminalId();
    const QString localKey = service<Config>().componentKey();
    if (terminalId != localId || componentKey != localKey) {
        logT(QStringLiteral("Игнор сообщения: не совпали terminalId или componentKey "
                            "messageTerminalId[%1] expectedTerminalId[%2] "
                            "messageComponentKey[%3] expectedComponentKey[%4]")
                 .arg(terminalId, localId, componentKey, localKey));
        ignore(kReasonAddress);
        return;
    }
    if (message.isConfigUpdate()) {
        service<ServiceTerminals>().updateConfig(std::get<UpdateConfigData>(message.data()).data());
        return;
    }
    if (message.isGuestScreenPing()) {
        const QString taskId = std::get<CreateTaskData>(message.data()).id();
        logI(QStringLiteral("guest_screen_ping получен по Rabbit taskId[%1]").arg(taskId));
        Q_EMIT pingReceived(taskId);
        service<ServiceConnectionHealth>().markPingRabbitReceived();
        return;
    }
    if (message.isGsUpdateContext()) {
        applyContext(std::get<CreateTaskData>(message.data()));
        return;
    }
    logT(QStringLiteral("Игнор rabbit-сообщения с неподдерживаемым методом method[%1]")
             .arg(message.method()));
    ignore(kReasonMethod);
}

void ServiceRabbit::applyContext(const CreateTaskData &data)
{
    const AppContext &context = data.payload();
    const std::optional<QDateTime> &createdAt = data.createdAt();
    const QDateTime now = service<Clock>().now();

    std::optional<QString> payloadTerminalId;
    if (const auto &root = service<ServicePayloads>().rootPayload())
        payloadTerminalId = root->payload().connection().terminalId();
    if (!payloadTerminalId || payloadTerminalId != context.terminalId()) {
        logI(QStringLiteral("Игнор сообщения от другого терминала. messageTerminalId[%1] "
                            "contextTerminalId[%2] payloadTerminalId[%3]")
                 .arg(data.terminalId(), orNull(context.terminalId()), orNull(payloadTerminalId)));
        ignore(kReasonPayloadTerminal);
        return;
    }
    const QDateTime horizon = now.addSecs(kFutureTolerance.count());
    if (m_prevCreatedAt && *m_prevCreatedAt > horizon) {
        logE(QStringLiteral("Сброс некорректного prevCreatedAt из будущего prevCreatedAt[%1] "
                            "now[%2]")
                 .arg(timeText(m_prevCreatedAt), timeText(now)));
        m_prevCreatedAt.reset();
    }
    const std::optional<QDateTime> prev = m_prevCreatedAt;
    if (createdAt && *createdAt > horizon) {
        logE(QStringLiteral("Игнор сообщения с подозрительным createdAt из будущего "
                            "newCreatedAt[%1] now[%2]")
                 .arg(timeText(createdAt), timeText(now)));
        ignore(kReasonFuture);
        return;
    }
    if (prev && createdAt && *createdAt < *prev) {
        const qint64 deltaMs = createdAt->msecsTo(*prev);
        const QString times = QStringLiteral("prevCreatedAt[%1] newCreatedAt[%2] deltaMs[%3]")
                                  .arg(timeText(prev), timeText(createdAt))
                                  .arg(deltaMs);
        if (deltaMs > std::chrono::milliseconds(kReorderTolerance).count()) {
            logI(QStringLiteral("Игнор старого сообщения. ") + times);
            ignore(kReasonOld);
            return;
        }
        logI(QStringLiteral("Принимаем слегка несортированное сообщение ") + times);
    }
    if (!createdAt) {
        logI(QStringLiteral("Применяем контекст без createdAt prevCreatedAt[%1] "
                            "contextTerminalId[%2]")
                 .arg(timeText(prev), orNull(context.terminalId())));
    }
    m_prevCreatedAt = createdAt;
    const std::optional<Order> &order = context.order();
    logI(QStringLiteral("Применяем app context createdAt[%1] currentIikoScreen[%2] "
                        "orderOpened[%3] orderId[%4] orderNumber[%5]")
             .arg(timeText(createdAt), orNull(context.currentIikoScreen()),
                  context.orderOpened()
                      ? (*context.orderOpened() ? QStringLiteral("true") : QStringLiteral("false"))
                      : QStringLiteral("null"),
                  order ? order->id() : QStringLiteral("null"),
                  order ? orNull(order->number()) : QStringLiteral("null")));
    service<ServiceAppContext>().setContext(context);
    service<ServiceTerminals>().updateSubscribedAt();
    service<ServiceConnectionHealth>().markContextUpdated(
        createdAt ? std::optional<QString>(timeText(createdAt)) : std::nullopt);
}
