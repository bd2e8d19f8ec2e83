#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QObject>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "app/services/alert_presenter.h"
#include "support/tools/tools_event_bus.h"

class Translate;

// One shown alert: what it says, its auto-tap countdown and how it closes. The view only binds
// to it and forwards the taps; `closed` carries the dialog's result.
class WidgetAlertController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the alert presenter")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool hasMessage READ hasMessage CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString buttonText READ buttonText CONSTANT)
    Q_PROPERTY(bool isError READ isError CONSTANT)
    Q_PROPERTY(bool hasSecondaryButton READ hasSecondaryButton CONSTANT)
    Q_PROPERTY(QString secondaryButtonText READ secondaryButtonText CONSTANT)
    Q_PROPERTY(bool isCancelable READ isCancelable CONSTANT)
    Q_PROPERTY(bool isCounting READ isCounting NOTIFY countdownChanged)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdownChanged)

public:
    using OperationalProvider = std::function<bool()>;
    static constexpr std::chrono::milliseconds kCountdownTick = std::chrono::seconds(1);

    // `tick` is one second of the countdown; tests shrink it.
    WidgetAlertController(AlertSpec alertSpec, OperationalProvider isOperational,
                          const Translate &translate, ToolsEventBus &bus,
                          std::chrono::milliseconds tick = kCountdownTick,
                          QObject *parent = nullptr);

    QString title() const { return m_spec.title; }
    bool hasMessage() const { return m_spec.message.has_value(); }
    QString message() const { return m_spec.message.value_or(QString()); }
    QString buttonText() const;
    bool isError() const { return m_spec.isError; }
    bool hasSecondaryButton() const { return m_spec.secondaryButtonText.has_value(); }
    QString secondaryButtonText() const { return m_spec.secondaryButtonText.value_or(QString()); }
    bool isCancelable() const { return m_spec.isCancelable; }
    bool isCounting() const { return m_countdown.has_value(); }
    std::optional<int> countdown() const { return m_countdown; }
    // Whole minutes, a colon and two-digit seconds: 0:10, 0:09.
    QString countdownText() const;
    bool isClosed() const { return m_closed; }

    // Main button: closes with the main result, then runs the tap action.
    Q_INVOKABLE void pressButton();
    Q_INVOKABLE void pressSecondaryButton();
    // A tap beside the panel or on the close icon.
    Q_INVOKABLE void cancel();
    // The system back request.
    Q_INVOKABLE void back();
    // Closed by "close every dialog": no result, and the tap action does not run.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void countdownChanged();
    void closed(const QVariant &result);

private:
    void onTick();
    void dismissIfOperational();
    void close(const QVariant &result);

    AlertSpec m_spec;
    OperationalProvider m_isOperational;
    const Translate &m_translate;
    std::optional<int> m_countdown;
    QTimer m_timer;
    EventBusSubscription m_contextChanges;
    bool m_closed = false;
};
