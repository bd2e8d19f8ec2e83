#include "service_terminal_connection.h"

#include <cmath>
#include <utility>

#include <QPointer>
#include <qcoro/qcorofuture.h>

#include "app/app_translates.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/services/alert_presenter.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_terminals.h"
#include "configs/config.h"
#include "log_values.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/clock.h"
#include "support/utils/launch.h"
#include "support/utils/one_shot.h"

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

ServiceTerminalConnection::ServiceTerminalConnection(Collaborators collaborators)
    : ServiceTerminalConnection(collaborators, [&config = collaborators.link.config] {
        TerminalConnectionTimings timings;
        timings.watchInterval = std::chrono::seconds(config.watchIntervalSeconds());
        return timings;
    }())
{}

ServiceTerminalConnection::ServiceTerminalConnection(Collaborators collaborators,
                                                     TerminalConnectionTimings timings)
    : m_with(std::move(collaborators))
    , m_timings(timings)
    , m_healthCheck(m_with.link, timings.pingEchoTimeout)
{}

QDateTime ServiceTerminalConnection::now() const
{
    return m_with.clock.now();
}

void ServiceTerminalConnection::startWatch()
{
    m_watchTimer.reset();
    logI(QStringLiteral("TerminalConnection: старт watch интервалСек[%1]")
             .arg(LogValues::seconds(m_timings.watchInterval)));
    armOneShot(this, m_watchTimer, m_timings.watchInterval, [this] { launch(onWatchTimerFire()); });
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
    m_healthCheck.forgetPings();
    m_healthCheck.skipChecks(0);
    m_reconnectRetryAttempt = 0;
    m_watchFailingSince.reset();
    m_lostDuringReconnect.reset();
}

void ServiceTerminalConnection::onDispose()
{
    reset();
    m_isErrorPopupShown = false;
}

void ServiceTerminalConnection::notifySubscribeSucceeded(bool restartWatch)
{
    m_watchFailingSince.reset();
    if (restartWatch)
        startWatch();
}

void ServiceTerminalConnection::onRabbitLost(TerminalReconnectReason reason)
{
    if (m_reconnectInFlight) {
        logI(QStringLiteral("TerminalConnection: потеря связи во время reconnect запомнена "
                            "причина[%1]")
                 .arg(terminalReconnectReasonLabel(reason)));
        m_lostDuringReconnect = reason;
        return;
    }
    m_rabbitLostTimer.reset();
    armOneShot(this, m_rabbitLostTimer, m_timings.lostDebounce, [this, reason] {
        if (!m_reconnectInFlight)
            launch(requestReconnect(reason));
    });
}

void ServiceTerminalConnection::onPingReceivedViaRabbit(const QString &taskId)
{
    m_healthCheck.onEchoReceived(taskId);
}

void ServiceTerminalConnection::onLoginRestored()
{
    // A link that kept working meanwhile is left alone: the watch renews what it needs.
    if (m_with.payloads.rootPayload() && !m_with.link.terminals.isOperational())
        launch(requestReconnect(TerminalReconnectReason::loginRestored));
}

// Watch

qint64 ServiceTerminalConnection::subscribeThresholdMinutes(std::optional<qint64> sessionTimeout)
{
    return std::llround(0.75 * double(sessionTimeout.value_or(kDefaultSessionTimeoutMinutes)));
}

QCoro::Task<> ServiceTerminalConnection::onWatchTimerFire()
{
    QPointer<ServiceTerminalConnection> self(this);
    if (!m_with.link.terminals.connectData()) {
        logE(QStringLiteral("TerminalConnection: watch пропущен, connectData == null"));
        co_return;
    }
    std::exception_ptr failure;
    try {
        const std::optional<TerminalReconnectReason> broken = co_await m_healthCheck.run();
        if (broken)
            co_await requestReconnect(*broken);
        ServiceTerminals &terminals = m_with.link.terminals;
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
                 .arg(threshold.toString(Qt::ISODateWithMs), LogValues::time(subscribedAt)));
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
    m_with.link.health.markSubscribeError(text, QStringLiteral("watch"));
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
    armOneShot(this, m_watchRetryTimer, m_timings.watchRetry,
               [this] { launch(onWatchTimerFire()); });
}

QCoro::Task<> ServiceTerminalConnection::showAlert(QString failure)
{
    if (m_isErrorPopupShown)
        co_return;
    if (m_with.link.terminals.isOperational()) {
        logI(QStringLiteral("TerminalConnection: контекст жив, popup не показываем"));
        m_watchFailingSince.reset();
        startWatch();
        co_return;
    }
    AlertPresenter *alerts = m_with.alerts ? m_with.alerts() : nullptr;
    if (!alerts || !alerts->hasContext()) {
        logE(QStringLiteral("TerminalConnection: нет контекста для popup"));
        armWatchRetry();
        co_return;
    }
    QPointer<ServiceTerminalConnection> self(this);
    m_isErrorPopupShown = true;
    AlertSpec alertSpec;
    const TranslateTexts texts = m_with.texts();
    alertSpec.title = texts.text(AppTranslates::errorUnknown.name());
    alertSpec.buttonText = texts.text(AppTranslates::alertRepeat.name());
    alertSpec.isError = true;
    alertSpec.isCancelable = false;
    alertSpec.debugMessage = failure;
    alertSpec.autoTapButtonAfter = std::chrono::seconds(10);
    alertSpec.onButtonTapResult = kAlertRetried;
    alertSpec.onButtonTap = [self] {
        if (self)
            launch(self->onWatchTimerFire());
    };
    std::exception_ptr error;
    QVariant closedWith;
    try {
        closedWith = co_await alerts->show(std::move(alertSpec));
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    m_isErrorPopupShown = false;
    if (error) {
        armWatchRetry();
        std::rethrow_exception(error);
    }
    // Without its retry the alert closes only once the link works again: the watch goes on
    // from here, or nothing would renew the subscription.
    if (closedWith != QVariant(kAlertRetried)) {
        logI(QStringLiteral("TerminalConnection: popup закрыт без повтора, watch возобновлён"));
        m_watchFailingSince.reset();
        startWatch();
    }
}

// Reconnect

QCoro::Task<> ServiceTerminalConnection::requestReconnect(TerminalReconnectReason reason)
{
    const QString label = terminalReconnectReasonLabel(reason);
    if (!m_with.payloads.rootPayload()) {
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
    if (!self)
        co_return;
    m_reconnectInFlight.reset();
    // A failed reconnect has its retry armed, which mends the loss too.
    const std::optional<TerminalReconnectReason> lost = std::exchange(m_lostDuringReconnect, {});
    if (lost && !m_reconnectRetryTimer)
        onRabbitLost(*lost);
}

QCoro::Task<> ServiceTerminalConnection::fullReconnect(TerminalReconnectReason reason)
{
    const QString label = terminalReconnectReasonLabel(reason);
    m_lastReconnectReason = reason;
    logI(QStringLiteral("TerminalConnection: reconnect причина[%1] "
                        "цикл[connect → rabbit → subscribe]")
             .arg(label));
    m_healthCheck.forgetPings();
    QPointer<ServiceTerminalConnection> self(this);
    // What was lost so far goes with the link torn down here.
    m_lostDuringReconnect.reset();
    co_await m_with.link.rabbit.stopListen(true);
    if (!self)
        co_return;
    try {
        co_await m_with.link.terminals.sendConnect({.isShowDefaultErrors = false});
    } catch (const std::exception &e) {
        if (self)
            retryAfterFailedStep(
                reason,
                QStringLiteral(
                    "TerminalConnection: reconnect connect/rabbit не удался причина[%1]"),
                errorText(e));
        co_return;
    }
    if (!self)
        co_return;
    if (!m_with.link.rabbit.isConsuming()) {
        retryAfterFailedStep(reason, QStringLiteral("TerminalConnection: reconnect connect ok, но "
                                                    "consumer не готов причина[%1]"));
        co_return;
    }
    try {
        co_await m_with.link.terminals.sendSubscribe(
            {.source = label, .restartWatchOnSuccess = false, .isShowDefaultErrors = false});
    } catch (const std::exception &e) {
        if (self)
            retryAfterFailedStep(reason,
                                 QStringLiteral("TerminalConnection: reconnect subscribe не "
                                                "удался, rabbit жив причина[%1]"),
                                 errorText(e));
        co_return;
    }
    if (!self)
        co_return;
    m_healthCheck.skipChecks(kHealthChecksToSkip);
    m_reconnectRetryAttempt = 0;
    m_reconnectRetryTimer.reset();
    startWatch();
    logI(QStringLiteral("TerminalConnection: reconnect успешен причина[%1] пропускПроверок[%2]")
             .arg(label)
             .arg(kHealthChecksToSkip));
}

void ServiceTerminalConnection::retryAfterFailedStep(TerminalReconnectReason reason,
                                                     const QString &message,
                                                     const std::optional<QString> &error,
                                                     std::source_location where)
{
    const QString line = message.arg(terminalReconnectReasonLabel(reason));
    if (error)
        logE(line, *error, where);
    else
        logE(line, where);
    startWatch();
    scheduleRetry(reason);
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
             .arg(LogValues::seconds(delay)));
    armOneShot(this, m_reconnectRetryTimer, delay, [this] {
        if (!m_reconnectInFlight)
            launch(requestReconnect(m_lastReconnectReason));
    });
}
