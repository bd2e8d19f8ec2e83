#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "app/services/screen_home_startup.h"
#include "app/view_rules/home_screen_decision.h"
#include "app/view_rules/staff_buttons.h"
#include "views/view_refresh.h"

class ServiceAppContext;
class ServiceDisplayScale;
class ViewAlertPresenter;

// What the home screen shows, decided anew on every context or design change.
class HomeScreenController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showIdle READ showIdle NOTIFY decisionChanged)
    Q_PROPERTY(bool showPayment READ showPayment NOTIFY decisionChanged)
    Q_PROPERTY(bool hasClient READ hasClient NOTIFY decisionChanged)
    Q_PROPERTY(bool showPromoBar READ showPromoBar NOTIFY decisionChanged)
    Q_PROPERTY(bool staffButtonsVisible READ staffButtonsVisible NOTIFY staffButtonsVisibleChanged)

public:
    explicit HomeScreenController(QObject *parent = nullptr);
    HomeScreenController(const ServiceAppContext &context, const ServiceTerminals &terminals,
                         ScreenHomeStartup::Collaborators startup, ViewAlertPresenter &alerts,
                         const ServiceDisplayScale &scale, ToolsEventBus &bus,
                         QObject *parent = nullptr);

    bool showIdle() const { return m_decision.showIdle; }
    bool showPayment() const { return m_decision.showPayment; }
    bool hasClient() const { return m_decision.client.has_value(); }
    bool showPromoBar() const { return m_decision.showPromoBar(); }
    bool staffButtonsVisible() const { return m_staffButtons.isVisible(); }

    // A double tap anywhere on the order screen shows or hides the staff buttons.
    Q_INVOKABLE void onDoubleTap() { m_staffButtons.onDoubleTap(); }

    // Brings the terminal link up once `window` has shown its first frame (at once without one).
    Q_INVOKABLE void checkConfigAfterFirstFrame(QQuickWindow *window);

    // What the debug overlay's data viewer shows for this screen.
    Q_INVOKABLE QVariant debugPayload() const;

    // The window the screen stands in: the screen's parameters (wide or not, the window's
    // size in logical pixels) are logged once it is full-screen, on each build of the order
    // screen, and again at every change of the window's size or of the display scale.
    Q_INVOKABLE void watchWindow(QWindow *window);

Q_SIGNALS:
    void decisionChanged();
    void staffButtonsVisibleChanged();

private:
    void rebuild();
    void logScreenParams() const;

    const ServiceAppContext &m_context;
    const ServiceTerminals &m_terminals;
    const ServiceDisplayScale &m_scale;
    HomeScreenDecision m_decision;
    StaffButtons m_staffButtons;
    ScreenHomeStartup m_startup;
    ViewRefresh m_refresh;
    QPointer<QWindow> m_window;
    // A new size comes as a width, a height and a scale change: logged once, when all are in.
    QTimer m_screenParamsLog;
};
