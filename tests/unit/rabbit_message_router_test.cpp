/*
 * Feeds RabbitMessageRouter with message bodies and checks where each one goes: a context, a
 * config update, a ping echo or an ignored message with its reason. Helpers build a well-addressed
 * envelope and change one field of it, the fixture's route() serialises it and runs a new router,
 * and describe() makes the result comparable with a table entry. Bodies that cannot be read must
 * throw, and dropped messages must leave a log line.
 */
#include <gtest/gtest.h>

#include "app/services/rabbit_message_router.h"
#include "support/context_envelope.h"
#include "support/fixtures.h"
#include "support/test_registry.h"

using Json = nlohmann::ordered_json;

namespace {

const QString kScreen = QStringLiteral("screen-9");
const QString kPluginTerminal = QStringLiteral("plugin-7f3a");
const QDateTime kCreatedAt(QDate(2026, 3, 5), QTime(14, 0));

// Two terminals are involved: screen is the address of the message, while contextTerminal is the
// POS terminal named inside the context. They are checked separately and lead to different reasons
// for ignoring.
Json context(const QString &screen = kScreen, const QString &contextTerminal = kPluginTerminal)
{
    return contextEnvelope(screen, kCreatedAt,
                           {{"terminalId", contextTerminal.toStdString()}, {"orderOpened", false}});
}

// The envelope is taken by value, so the caller's copy stays as it was. The key is set under data:
// passing "method" changes data.method and leaves the outer method alone.
Json withData(Json envelope, const char *key, const Json &value)
{
    envelope["data"][key] = value;
    return envelope;
}

Json ping()
{
    Json message = fixtureJson("rabbit_ping.json");
    // The fixture's address is replaced with this screen's, otherwise the router would ignore the
    // ping.
    message["data"]["terminal_id"] = kScreen.toStdString();
    message["data"]["component_key"] = "guest-screen-app";
    return message;
}

// The route in a form a table can name: "ignored <reason>", "config pin[...]", "ping <id>",
// "context <task id>".
QString describe(const RabbitMessageRouter::Route &route)
{
    if (const auto *ignored = std::get_if<RabbitMessageRouter::Ignored>(&route))
        return QStringLiteral("ignored ") + ignored->reason;
    // A config without a pin prints as pin[null], which keeps it apart from an empty pin.
    if (const auto *config = std::get_if<RabbitMessageRouter::ConfigUpdate>(&route))
        return QStringLiteral("config pin[%1]")
            .arg(config->data.settingsPin().value_or(QStringLiteral("null")));
    if (const auto *echo = std::get_if<RabbitMessageRouter::PingEcho>(&route))
        return QStringLiteral("ping ") + echo->taskId;
    // The last alternative is taken with std::get, which throws if the route holds some further
    // type, so a new kind of route cannot pass for a context.
    return QStringLiteral("context ") + std::get<RabbitMessageRouter::Context>(route).task.id();
}

class RabbitMessageRouterTest : public RegistryTest
{
protected:
    RabbitMessageRouter::Route route(const Json &envelope,
                                     std::optional<QString> pairedTerminal = kPluginTerminal) const
    {
        // The router gets its own address, its component key and the paired POS terminal, where
        // nullopt means not paired.
        const RabbitMessageRouter router(
            {kScreen, QStringLiteral("guest-screen-app"), std::move(pairedTerminal)});
        return router.route(QByteArray::fromStdString(envelope.dump()));
    }
};

} // namespace

TEST_F(RabbitMessageRouterTest, EnvelopesGoWhereTheirAddressMethodAndTerminalSay)
{
    // The first reason covers a wrong screen, a wrong component and an unknown outer method, the
    // last even when terminal_id is right. The second is for a message that reached the right
    // screen but whose context belongs to a POS terminal other than the paired one; with no
    // pairing nothing matches.
    const QString address = QStringLiteral("ignored несовпадение_terminal_или_component");
    const QString payload = QStringLiteral("ignored несовпадение_payload_terminal");
    // Config envelopes name their component in data.key and context envelopes in
    // data.component_key, so the two rows for another component change different keys.
    const struct
    {
        const char *name;
        Json envelope;
        std::optional<QString> pairedTerminal;
        QString expected;
    } cases[] = {
        {"context for this screen", context(), kPluginTerminal, "context task-1"},
        {"config for this screen",
         withData(fixtureJson("rabbit_update_config.json"), "data", {{"settings_pin", "9876"}}),
         kPluginTerminal, "config pin[9876]"},
        {"ping echo for this screen", ping(), kPluginTerminal, "ping 1234"},
        {"context for another screen", context(QStringLiteral("another-screen")), kPluginTerminal,
         address},
        {"context for another component", withData(context(), "component_key", "another-app"),
         kPluginTerminal, address},
        {"config for another component",
         withData(fixtureJson("rabbit_update_config.json"), "key", "another-app"), kPluginTerminal,
         address},
        {"envelope of an unknown method",
         Json{{"method", "delete_everything"}, {"data", {{"terminal_id", kScreen.toStdString()}}}},
         kPluginTerminal, address},
        {"task of an unhandled method", withData(context(), "method", "print_receipt"),
         kPluginTerminal, "ignored неподдерживаемый_метод"},
        {"context of another POS terminal", context(kScreen, QStringLiteral("plugin-other")),
         kPluginTerminal, payload},
        {"context while not paired", context(), std::nullopt, payload},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(route(c.envelope, c.pairedTerminal)), c.expected);
    }
}

TEST_F(RabbitMessageRouterTest, BodiesThatDoNotReadAsAnEnvelopeThrow)
{
    // In turn: not JSON at all, bytes that are not valid UTF-8, valid JSON that is not an object,
    // and a good envelope whose payload is text.
    const QList<QByteArray> bodies = {
        QByteArray("not json"),
        QByteArray("{\"method\": \"create_task\", \"data\": {\"id\": \"\xff\xfe\"}}"),
        QByteArray("[1, 2]"),
        QByteArray::fromStdString(withData(context(), "payload", "not an object").dump()),
    };
    // Without a pairing a readable context would just be ignored, so the throw for the last body
    // shows that reading comes before matching.
    const RabbitMessageRouter router({kScreen, QStringLiteral("guest-screen-app"), std::nullopt});
    for (const QByteArray &body : bodies) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_THROW(router.route(body), std::exception);
    }
}

TEST_F(RabbitMessageRouterTest, EveryDropNamesWhatDidNotMatch)
{
    // The returned routes are dropped here, as the test looks only at what was logged.
    route(context(QStringLiteral("another-screen")));
    route(withData(context(), "method", "print_receipt"));
    route(context(kScreen, QStringLiteral("plugin-other")));
    EXPECT_TRUE(
        logged(QStringLiteral("messageTerminalId[another-screen] expectedTerminalId[") + kScreen));
    // The log shows the outer method, create_task, although the value changed above is
    // data.method.
    EXPECT_TRUE(logged(QStringLiteral("неподдерживаемым методом method[create_task]")));
    EXPECT_TRUE(logged(QStringLiteral("Игнор сообщения от другого терминала. "
                                      "messageTerminalId[screen-9] contextTerminalId[plugin-other] "
                                      "payloadTerminalId[plugin-7f3a]")));
}
