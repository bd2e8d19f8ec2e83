/*
 * Runs listener coroutines against the test broker and records how they end. `run` starts a
 * coroutine and hands back a shared Outcome, which the test polls while the event loop turns. The
 * fixture registers the services with shortened timings and loads a payload; a test then gives the
 * screen its queue through `screenFor` before it calls `start`, so that the listener and the queue
 * agree on the name.
 */
#pragma once

#include <memory>

#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

#include "amqp_test_helpers.h"
#include "app/models/connect/rabbit_mq_config.h"
#include "app/models/payload/root_payload.h"
#include "app/services/service_app_context.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "configs/config_product.h"
#include "support/broker_fixture.h"
#include "support/context_envelope.h"
#include "support/fixtures.h"
#include "support/link_services.h"
#include "support/run_to_end.h"
#include "support/tools/tools_storage.h"

// The listener's timings shrunk for tests.
inline ServiceRabbitTimings quickRabbitTimings()
{
    ServiceRabbitTimings timings;
    timings.startDelay = 20ms;
    timings.queueRetryDelay = 20ms;
    timings.client = quickTimings();
    return timings;
}

// The outcome of a coroutine run to its end on the event loop.
struct Outcome
{
    bool done = false;
    std::optional<QString> error;
};

// Both parameters are taken by value, so the coroutine frame keeps the task and the outcome alive
// across suspensions. `done` is set last on success and failure alike: whoever sees it true can
// read `error`.
inline QCoro::Task<> track(QCoro::Task<> task, std::shared_ptr<Outcome> outcome)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        outcome->error = QString::fromUtf8(e.what());
    }
    outcome->done = true;
}

// QCoro tasks start eagerly and run on after their handle is dropped, so a coroutine that never
// suspends is already `done` when this returns.
inline std::shared_ptr<Outcome> run(QCoro::Task<> task)
{
    auto outcome = std::make_shared<Outcome>();
    track(std::move(task), outcome);
    return outcome;
}

// A screen paired with the fixture payload whose queue lives on the test broker.
class RabbitBrokerTest : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here.
        if (IsSkipped() || HasFatalFailure())
            return;
        registerLinkServices(*registry, quickRabbitTimings());
        service<ServicePayloads>().setData(RootPayload::fromJson(fixtureJson("root_payload.json")));
    }

    // Gives the screen the terminal id that names `queue` ("<id>-guest-screen-app").
    void screenFor(const QString &queue)
    {
        // `chopped` cuts 17 characters without looking at them, so `queue` must end in the suffix:
        // "t1-guest-screen-app" gives "t1".
        service<ToolsStorage>().putString(
            ServiceTerminals::keyTerminalId,
            queue.chopped(QStringLiteral("-guest-screen-app").size()));
        runToEnd(service<ServiceTerminals>().init());
    }

    RabbitMQConfig brokerConfig() const
    {
        return RabbitMQConfig(brokerSettings.user, brokerSettings.password,
                              brokerSettings.virtualHost, brokerSettings.host,
                              QString::number(brokerSettings.port));
    }

    // The mark comes first because startListen refuses to run without one, and each start needs a
    // new one.
    std::shared_ptr<Outcome> start(const RabbitMQConfig &config)
    {
        service<ServiceRabbit>().markProvisionedByHttpConnect();
        return run(service<ServiceRabbit>().startListen(config));
    }

    // A context for this screen from the paired POS terminal, created `createdAt`.
    QByteArray contextBody(const QDateTime &createdAt, const QString &screen = {}) const
    {
        return QByteArray::fromStdString(
            contextEnvelope(screen.isEmpty() ? service<ServiceTerminals>().terminalId() : screen,
                            createdAt,
                            {{"terminalId", "plugin-7f3a"}, {"currentIikoScreen", "order"}})
                .dump());
    }
};
