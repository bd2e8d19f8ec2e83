/*
 * Keeps the home screen's decision in step with the stored context, starts the connection check
 * after the first frame and logs the screen's size. rebuild() replaces the decision and signals
 * it; that signal, like window and scale changes, also starts a zero-delay timer that ends in
 * logScreenParams(). The window is known only after watchWindow(), and until then no size is
 * logged.
 */
#include "home_screen_controller.h"

#include <QTimer>

#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "app/services/service_terminals.h"
#include "app/view_rules/home_debug_data.h"
#include "support/libs/logger/logger_extension.h"
#include "support/utils/launch.h"
#include "views/widgets/view_alert_presenter.h"

HomeScreenController::HomeScreenController(const ServiceAppContext &context,
                                           const ServiceTerminals &terminals,
                                           ScreenHomeStartup::Collaborators startup,
                                           ViewAlertPresenter &alerts,
                                           const ServiceDisplayScale &scale, ToolsEventBus &bus,
                                           QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_terminals(terminals)
    , m_scale(scale)
    , m_startup(std::move(startup),
                [&alerts](bool isCancelable) {
                    alerts.openDialog(QStringLiteral("DialogConnect"), isCancelable);
                })
    , m_refresh(bus, [this] { rebuild(); })
{
    m_decision = HomeScreenDecision::decide(m_context);
    connect(&m_staffButtons, &StaffButtons::visibleChanged, this,
            &HomeScreenController::staffButtonsVisibleChanged);
    m_screenParamsLog.setSingleShot(true);
    // A zero interval fires from the event loop, and a restart does not add a second shot, so
    // changes made in one go share one log line.
    m_screenParamsLog.setInterval(0);
    connect(&m_screenParamsLog, &QTimer::timeout, this, &HomeScreenController::logScreenParams);
    connect(this, &HomeScreenController::decisionChanged, &m_screenParamsLog,
            qOverload<>(&QTimer::start));
    connect(&m_scale, &ServiceDisplayScale::scaleChanged, &m_screenParamsLog,
            qOverload<>(&QTimer::start));
}

void HomeScreenController::rebuild()
{
    m_decision = HomeScreenDecision::decide(m_context);
    Q_EMIT decisionChanged();
}

void HomeScreenController::checkConfigAfterFirstFrame(QQuickWindow *window)
{
    const auto run = [this] { launch(m_startup.checkConfig()); };
    if (!window) {
        // Still asynchronous without a window: the check runs from the event loop, after the
        // caller has returned. With this object as the context, neither path runs it once the
        // controller is gone.
        QTimer::singleShot(0, this, run);
        return;
    }
    // Queued: frames are swapped on the render thread.
    connect(window, &QQuickWindow::frameSwapped, this, run,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    // The first frame may already be on the glass, and a renderer that draws only what changed
    // (the software one) would present no other: ask for one.
    window->update();
}

QVariant HomeScreenController::debugPayload() const
{
    return QVariant::fromValue(homeDebugData(m_terminals, m_context));
}

void HomeScreenController::watchWindow(QWindow *window)
{
    // Taking the same window again would double its signal connections.
    if (!window || window == m_window)
        return;
    m_window = window;
    for (const auto changed : {&QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, changed, &m_screenParamsLog, qOverload<>(&QTimer::start));
    connect(window, &QWindow::visibilityChanged, &m_screenParamsLog, qOverload<>(&QTimer::start));
    // The window may already be full-screen, with no further change coming to start the timer.
    m_screenParamsLog.start();
}

// The conditions are checked when the timer fires, not when it was started. A shot that finds the
// window not yet full-screen, or the idle screen up, is dropped; the later visibility change or
// decision starts the timer again.
void HomeScreenController::logScreenParams() const
{
    // Until the window is full-screen its size is the designed default, not the display's.
    if (!m_window || m_window->visibility() != QWindow::FullScreen || showIdle())
        return;
    const bool wide = m_scale.isWideScreen();
    logI(QStringLiteral("ScreenParams isWideScreen[%1] width[%2] height[%3]")
             .arg(wide ? QStringLiteral("true") : QStringLiteral("false"))
             .arg(m_window->width())
             .arg(m_window->height()));
}
