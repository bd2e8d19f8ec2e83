/*
 * Runs one alert from its creation to a single closed signal. With an auto-tap delay, a timer
 * counts the seconds down and then presses the main button, while each context change on the bus
 * closes the alert early if the provider reports operational. The buttons, cancel, back and
 * dismiss all end in close, where m_closed lets just the first one through.
 */
#include "views/widgets/widget_alert_controller.h"

#include <algorithm>

#include "app/libs/orvel_core/translate/translate.h"
#include "app/models/events/event_app_context_changed.h"
#include "support/libs/logger/logger_extension.h"

WidgetAlertController::WidgetAlertController(AlertSpec alertSpec, OperationalProvider isOperational,
                                             const Translate &translate, ToolsEventBus &bus,
                                             std::chrono::milliseconds tick, QObject *parent)
    : QObject(parent)
    , m_spec(std::move(alertSpec))
    , m_isOperational(std::move(isOperational))
    , m_translate(translate)
{
    DirectLogger::error(QStringLiteral("WidgetAlert: Создано окно ошибки. title[%1] message[%2] "
                                       "debugMessage[%3]")
                            .arg(m_spec.title.isEmpty() ? QStringLiteral("null") : m_spec.title,
                                 m_spec.message.value_or(QStringLiteral("null")),
                                 m_spec.debugMessage));
    // Without a delay there is neither a timer nor a bus subscription, so the provider is never
    // asked and the alert stays until it is closed from outside.
    if (!m_spec.autoTapButtonAfter)
        return;
    // The cast cuts off any part of a second: 2.9 seconds would count from 2.
    m_countdown =
        int(std::chrono::duration_cast<std::chrono::seconds>(*m_spec.autoTapButtonAfter).count());
    m_timer.setInterval(tick);
    connect(&m_timer, &QTimer::timeout, this, &WidgetAlertController::onTick);
    m_timer.start();
    m_contextChanges = EventBusSubscription(bus.subscribe<EventAppContextChanged>(
        [this](const EventAppContextChanged &) { dismissIfOperational(); }));
}

QString WidgetAlertController::buttonText() const
{
    return m_spec.buttonText.value_or(m_translate.texts().text(QStringLiteral("alertAccept")));
}

QString WidgetAlertController::countdownText() const
{
    if (!m_countdown)
        return {};
    // 125 seconds give 2:05, and a negative delay shows as 0:00.
    const int seconds = std::max(0, *m_countdown);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void WidgetAlertController::onTick()
{
    if (m_closed || !m_countdown) {
        m_timer.stop();
        return;
    }
    // The tick after 0:01 presses the button instead of showing 0:00: a delay of 3 shows 0:03,
    // 0:02 and 0:01 and presses on the third tick.
    if (*m_countdown <= 1) {
        m_timer.stop();
        pressButton();
        return;
    }
    *m_countdown -= 1;
    Q_EMIT countdownChanged();
}

void WidgetAlertController::dismissIfOperational()
{
    if (m_closed || !m_isOperational || !m_isOperational())
        return;
    close(QVariant());
}

void WidgetAlertController::pressButton()
{
    // close has its own check, but without this one a second tap would run the tap action again.
    if (m_closed)
        return;
    // m_spec is still read after closed is emitted, so a listener has to delete the controller
    // later, not inside its slot.
    close(m_spec.onButtonTapResult ? QVariant(*m_spec.onButtonTapResult) : QVariant());
    if (m_spec.onButtonTap)
        m_spec.onButtonTap();
}

void WidgetAlertController::pressSecondaryButton()
{
    close(QVariant());
}

void WidgetAlertController::cancel()
{
    // Cancelling yields true while back yields an empty value, so whoever awaits the result can
    // tell them apart.
    if (m_spec.isCancelable)
        close(QVariant(true));
}

void WidgetAlertController::back()
{
    if (m_spec.isCancelable)
        close(QVariant());
}

void WidgetAlertController::dismiss()
{
    close(QVariant());
}

void WidgetAlertController::close(const QVariant &result)
{
    if (m_closed)
        return;
    // Set before any signal, so a slot that calls back into close returns at once and closed is
    // emitted once.
    m_closed = true;
    m_timer.stop();
    m_contextChanges = EventBusSubscription();
    if (m_countdown) {
        // With the countdown reset, isCounting turns false and the text empty, and the view hears
        // of it before closed.
        m_countdown.reset();
        Q_EMIT countdownChanged();
    }
    Q_EMIT closed(result);
}
