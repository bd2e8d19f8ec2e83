#include "service_terminal_connection.h"

#include <cmath>

#include <QPointer>
#include <qcoro/qcorofuture.h>

#include "app/app_translates.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "configs/config.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/clock.h"
#include "support/utils/launch.h"

namespace {
QString errorOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}
} // namespace

QString ServiceTerminalConnection::secondsText(std::chrono::milliseconds duration)
{
    if (duration.count() % 1000 == 0)
        return QString::number(duration.count() / 1000);
    return QString::number(double(duration.count()) / 1000.0);
}

ServiceTerminalConnection::ServiceTerminalConnection()
    : ServiceTerminalConnection([] {
        TerminalConnectionTimings timings;
        timings.watchInterval = std::chrono::seconds(service<Config>().watchIntervalSeconds());
        return timings;
    }())
{}

ServiceTerminalConnection::ServiceTerminalConnection(TerminalConnectionTimings timings)
    : m_timings(timings)
{}

ServiceTerminalConnection::~ServiceTerminalConnection()
{
    resetPingDelivery();
}

QDateTime ServiceTerminalConnection::now() const
{
    return service<Clock>().now();
}

void ServiceTerminalConnection::arm(std::unique_ptr<QTimer> &timer, std::chrono::milliseconds delay,
                                    std::function<void()> action)
{
    timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QTimer *armed = timer.get();
    // The slot may re-arm or cancel this very timer: it is deleted only after the slot returns.
    connect(armed, &QTimer::timeout, this, [this, &timer, armed, action = std::move(action)] {
        if (timer.get() == armed)
            timer.release()->deleteLater();
        action();
    });
    armed->start(delay);
}

void ServiceTerminalConnection::superviseListener(ServiceRabbit &rabbit)
{
    connect(&rabbit, &ServiceRabbit::linkLost, &rabbit, [](TerminalReconnectReason reason) {
        service<ServiceTerminalConnection>().onRabbitLost(reason);
    });
    connect(&rabbit, &ServiceRabbit::pingReceived, &rabbit, [](const QString &taskId) {
        service<ServiceTerminalConnection>().onPingReceivedViaRabbit(taskId);
    });
}

void ServiceTerminalConnection::startWatch()
{
    m_watchTimer.reset();
    logI(QStringLiteral("TerminalConnection: старт watch интервалСек[%1]")
             .arg(secondsText(m_timings.watchInterval)));
    arm(m_watchTimer, m_timings.watchInterval, [this] { launch(onWatchTimerFire()); });
}

void ServiceTerminalConnection::stopWatch()
{
    m_watchTimer.reset();
    m_watchRetryTimer.reset();
    m_rabbitLostTimer.reset();
    m_reconnectRetryTimer.reset();
}

void ServiceTerminalConnection::reset()
{
    stopWatch();
    resetPingDelivery();
    m_healthChecksToSkip = 0;
    m_reconnectRetryAttempt = 0;
    m_watchFailingSince.reset();
}

void ServiceTerminalConnection::onDispose()
{
    reset();
    m_isErrorPopupShown = false;
}

void ServiceTerminalConnection::notifySubscribeSucceeded()
{
    service<ServiceTerminals>().updateSubscribedAt();
    m_watchFailingSince.reset();
}

void ServiceTerminalConnection::onRabbitLost(TerminalReconnectReason reason)
{
    if (m_reconnectInFlight)
        return;
    m_rabbitLostTimer.reset();
    arm(m_rabbitLostTimer, m_timings.lostDebounce, [this, reason] {
        if (!m_reconnectInFlight)
            launch(requestReconnect(reason));
    });
}

void ServiceTerminalConnection::onPingReceivedViaRabbit(const QString &taskId)
{
    if (taskId.isEmpty())
        return;
    m_receivedPingTaskIds.insert(taskId);
    if (m_awaitedPingTaskId == taskId && m_pingDelivery && !m_pingDelivery->future().isFinished())
        m_pingDelivery->finish();
}

// Watch

qint64 ServiceTerminalConnection::subscribeThresholdMinutes(std::optional<qint64> sessionTimeout)
{
    return std::llround(0.75 * double(sessionTimeout.value_or(kDefaultSessionTimeoutMinutes)));
}

QCoro::Task<> ServiceTerminalConnection::onWatchTimerFire()
{
    QPointer<ServiceTerminalConnection> self(this);
    if (!service<ServiceTerminals>().connectData()) {
        logE(QStringLiteral("TerminalConnection: watch пропущен, connectData == null"));
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await healthCheck();
        ServiceTerminals &terminals = service<ServiceTerminals>();
        // The pairing may have been cleared while the check ran.
        if (!terminals.connectData())
            throw std::runtime_error("connectData == null");
        const std::optional<TerminalConfigData> &config = terminals.connectData()->config().data();
        const qint64 minutes =
            subscribeThresholdMinutes(config ? config->sessionTimeoutMinutes() : std::nullopt);
        const QDateTime threshold = now().addSecs(-minutes * 60);
        const std::optional<QDateTime> subscribedAt = terminals.subscribedAt();
        logI(QStringLiteral("TerminalConnection: watch subscribe-порог sessionМин[%1] порог[%2] "
                            "последнееОбновление[%3]")
                 .arg(minutes)
                 .arg(threshold.toString(Qt::ISODateWithMs),
                      subscribedAt ? subscribedAt->toString(Qt::ISODateWithMs)
                                   : QStringLiteral("null")));
        if (subscribedAt && *subscribedAt >= threshold) {
            logI(QStringLiteral("TerminalConnection: subscribe актуален, пропуск"));
        } else {
            co_await terminals.sendSubscribe({.source = QStringLiteral("watch"),
                                              .restartWatchOnSuccess = false,
                                              .isShowDefaultErrors = false});
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        startWatch();
        co_return;
    }
    const QString text = errorOf(failure);
    service<ServiceConnectionHealth>().markSubscribeError(text, QStringLiteral("watch"));
    logE(QStringLiteral("TerminalConnection: watch завершился с ошибкой"), text);
    co_await handleWatchError(text);
}

QCoro::Task<> ServiceTerminalConnection::handleWatchError(QString failure)
{
    if (!m_watchFailingSince)
        m_watchFailingSince = now();
    if (m_watchFailingSince->msecsTo(now()) >= m_timings.alertAfter.count()) {
        logE(QStringLiteral("TerminalConnection: ошибка watch не устранена за 60 мин, popup"));
        co_await showAlert(failure);
        co_return;
    }
    logI(QStringLiteral("TerminalConnection: повтор watch через 5 мин"));
    armWatchRetry();
}

void ServiceTerminalConnection::armWatchRetry()
{
    m_watchTimer.reset();
    arm(m_watchRetryTimer, m_timings.watchRetry, [this] { launch(onWatchTimerFire()); });
}

QCoro::Task<> ServiceTerminalConnection::showAlert(QString failure)
{
    if (m_isErrorPopupShown)
        co_return;
    if (service<ServiceTerminals>().isOperational()) {
        logI(QStringLiteral("TerminalConnection: контекст жив, popup не показываем"));
        m_watchFailingSince.reset();
        startWatch();
        co_return;
    }
    Registry &registry = Registry::current();
    if (!registry.isRegistered<AlertPresenter>() || !service<AlertPresenter>().hasContext()) {
        logE(QStringLiteral("TerminalConnection: нет контекста для popup"));
        armWatchRetry();
        co_return;
    }
    QPointer<ServiceTerminalConnection> self(this);
    m_isErrorPopupShown = true;
    AlertSpec alertSpec;
    alertSpec.title = AppTranslates::errorUnknown.toString();
    alertSpec.buttonText = AppTranslates::alertRepeat.toString();
    alertSpec.isError = true;
    alertSpec.isCancelable = false;
    alertSpec.debugMessage = failure;
    alertSpec.autoTapButtonAfter = std::chrono::seconds(10);
    alertSpec.onButtonTap = [self] {
        if (self)
            launch(self->onWatchTimerFire());
    };
    std::exception_ptr error;
    try {
        co_await service<AlertPresenter>().show(std::move(alertSpec));
    } catch (...) {
        error = std::current_exception();
    }
    if (self)
        m_isErrorPopupShown = false;
    if (error)
        std::rethrow_exception(error);
}

// Reconnect

QCoro::Task<> ServiceTerminalConnection::requestReconnect(TerminalReconnectReason reason)
{
    const QString label = terminalReconnectReasonLabel(reason);
    if (!service<ServicePayloads>().rootPayload()) {
        logE(QStringLiteral("TerminalConnection: reconnect пропущен причина[%1] "
                            "pluginConnectionData == null")
                 .arg(label));
        co_return;
    }
    if (m_reconnectInFlight) {
        logI(
            QStringLiteral("TerminalConnection: reconnect уже выполняется причина[%1]").arg(label));
        const QFuture<void> running = *m_reconnectInFlight;
        co_await running;
        co_return;
    }
    m_reconnectRetryTimer.reset();
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    m_reconnectInFlight = done->future();
    QPointer<ServiceTerminalConnection> self(this);
    try {
        co_await fullReconnect(reason);
    } catch (const std::exception &e) {
        logE(QStringLiteral("TerminalConnection: reconnect завершился с ошибкой причина[%1]")
                 .arg(label),
             e);
    }
    done->finish();
    if (self)
        m_reconnectInFlight.reset();
}

QCoro::Task<> ServiceTerminalConnection::fullReconnect(TerminalReconnectReason reason)
{
    const QString label = terminalReconnectReasonLabel(reason);
    m_lastReconnectReason = reason;
    logI(QStringLiteral("TerminalConnection: reconnect причина[%1] "
                        "цикл[connect → rabbit → subscribe]")
             .arg(label));
    resetPingDelivery();
    QPointer<ServiceTerminalConnection> self(this);
    co_await service<ServiceRabbit>().stopListen(true);
    if (!self)
        co_return;
    try {
        co_await service<ServiceTerminals>().sendConnect({.isShowDefaultErrors = false});
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        logE(QStringLiteral("TerminalConnection: reconnect connect/rabbit не удался причина[%1]")
                 .arg(label),
             e);
        startWatch();
        scheduleRetry(reason);
        co_return;
    }
    if (!self)
        co_return;
    if (!service<ServiceRabbit>().isConsuming()) {
        logE(QStringLiteral("TerminalConnection: reconnect connect ok, но consumer не готов "
                            "причина[%1]")
                 .arg(label));
        startWatch();
        scheduleRetry(reason);
        co_return;
    }
    try {
        co_await service<ServiceTerminals>().sendSubscribe(
            {.source = label, .restartWatchOnSuccess = false, .isShowDefaultErrors = false});
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        logE(QStringLiteral("TerminalConnection: reconnect subscribe не удался, rabbit жив "
                            "причина[%1]")
                 .arg(label),
             e);
        startWatch();
        scheduleRetry(reason);
        co_return;
    }
    if (!self)
        co_return;
    m_healthChecksToSkip = kHealthChecksToSkip;
    m_reconnectRetryAttempt = 0;
    m_reconnectRetryTimer.reset();
    startWatch();
    logI(QStringLiteral("TerminalConnection: reconnect успешен причина[%1] пропускПроверок[%2]")
             .arg(label)
             .arg(kHealthChecksToSkip));
}

void ServiceTerminalConnection::scheduleRetry(TerminalReconnectReason reason)
{
    m_lastReconnectReason = reason;
    if (m_reconnectRetryTimer)
        return;
    const int attempt = m_reconnectRetryAttempt++;
    // 2, 4, 8, 16, 32 s, then the ceiling; the shift is bounded so it cannot overflow.
    const std::chrono::milliseconds delay = std::min<std::chrono::milliseconds>(
        m_timings.retryBase * (qint64(1) << std::min(attempt, 20)), m_timings.retryMax);
    logI(QStringLiteral("TerminalConnection: планируем повтор reconnect причина[%1] попытка[%2] "
                        "delaySec[%3]")
             .arg(terminalReconnectReasonLabel(reason))
             .arg(attempt + 1)
             .arg(secondsText(delay)));
    arm(m_reconnectRetryTimer, delay, [this] {
        if (!m_reconnectInFlight)
            launch(requestReconnect(m_lastReconnectReason));
    });
}
