#pragma once

#include <optional>
#include <variant>

#include <QByteArray>
#include <QString>

#include "app/models/connect/terminal_config_data.h"
#include "app/models/rabbit/create_task_data.h"

// Decides where one delivery of the screen's queue goes: nowhere (with the reason the health
// metrics count), to the pairing's configuration, to the link supervision as a ping echo, or
// on to the ordering check as a screen context. It only decides; the listener acts.
class RabbitMessageRouter
{
public:
    static inline const QString kReasonAddress =
        QStringLiteral("несовпадение_terminal_или_component");
    static inline const QString kReasonPayloadTerminal =
        QStringLiteral("несовпадение_payload_terminal");
    static inline const QString kReasonMethod = QStringLiteral("неподдерживаемый_метод");

    // What the router knows of this screen.
    struct Screen
    {
        QString terminalId;
        QString componentKey;
        // The POS terminal of the pairing; absent while the screen is not paired.
        std::optional<QString> pairedTerminalId;
    };

    struct Ignored
    {
        QString reason;
    };
    struct ConfigUpdate
    {
        TerminalConfigData data;
    };
    struct PingEcho
    {
        QString taskId;
    };
    struct Context
    {
        CreateTaskData task;
    };
    using Route = std::variant<Ignored, ConfigUpdate, PingEcho, Context>;

    explicit RabbitMessageRouter(Screen screen);

    // Throws when the body is not UTF-8 JSON of an object that reads as an envelope.
    Route route(const QByteArray &body) const;

private:
    Route routeContext(const CreateTaskData &task) const;

    Screen m_screen;
};
