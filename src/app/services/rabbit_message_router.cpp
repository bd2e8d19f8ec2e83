/*
 * Parses a delivery into a RabbitMessage and sorts it into one of the Route alternatives. The
 * address is compared first, so a message for another screen is dropped before its method matters.
 * Contexts then pass a second check in routeContext() against the paired terminal. The router
 * changes no state of its own; a refusal is a returned value, while an unreadable body is an
 * exception.
 */
#include "rabbit_message_router.h"

#include <stdexcept>

#include <QStringDecoder>

#include "app/models/rabbit/rabbit_message.h"
#include "log_values.h"
#include "support/json/json_parser.h"
#include "support/libs/logger/logger_extension.h"

RabbitMessageRouter::RabbitMessageRouter(Screen screen)
    : m_screen(std::move(screen))
{}

RabbitMessageRouter::Route RabbitMessageRouter::route(const QByteArray &body) const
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

    // If the data is neither of the two types below, both strings stay empty, and the message
    // fails the address check unless the screen's own values are empty too.
    QString terminalId;
    QString componentKey;
    if (const auto *config = std::get_if<UpdateConfigData>(&message.data())) {
        terminalId = config->terminalId();
        componentKey = config->key();
    } else if (const auto *task = std::get_if<CreateTaskData>(&message.data())) {
        terminalId = task->terminalId();
        componentKey = task->componentKey();
    }
    if (terminalId != m_screen.terminalId || componentKey != m_screen.componentKey) {
        logT(QStringLiteral("Игнор сообщения: не совпали terminalId или componentKey "
                            "messageTerminalId[%1] expectedTerminalId[%2] "
                            "messageComponentKey[%3] expectedComponentKey[%4]")
                 .arg(terminalId, m_screen.terminalId, componentKey, m_screen.componentKey));
        return Ignored{kReasonAddress};
    }
    // The predicates must agree with the alternative held in data(): std::get throws
    // std::bad_variant_access on a mismatch.
    if (message.isConfigUpdate())
        return ConfigUpdate{std::get<UpdateConfigData>(message.data()).data()};
    if (message.isGuestScreenPing())
        return PingEcho{std::get<CreateTaskData>(message.data()).id()};
    if (message.isGsUpdateContext())
        return routeContext(std::get<CreateTaskData>(message.data()));
    logT(QStringLiteral("Игнор rabbit-сообщения с неподдерживаемым методом method[%1]")
             .arg(message.method()));
    return Ignored{kReasonMethod};
}

RabbitMessageRouter::Route RabbitMessageRouter::routeContext(const CreateTaskData &task) const
{
    const std::optional<QString> &contextTerminalId = task.payload().terminalId();
    // The unpaired case is tested on its own because two empty optionals compare equal: without
    // it, a context naming no terminal would be accepted by a screen that has no pairing.
    if (!m_screen.pairedTerminalId || m_screen.pairedTerminalId != contextTerminalId) {
        logI(QStringLiteral("Игнор сообщения от другого терминала. messageTerminalId[%1] "
                            "contextTerminalId[%2] payloadTerminalId[%3]")
                 .arg(task.terminalId(), LogValues::text(contextTerminalId),
                      LogValues::text(m_screen.pairedTerminalId)));
        return Ignored{kReasonPayloadTerminal};
    }
    return Context{task};
}
