#pragma once

#include <memory>

#include <QStringList>
#include <qcoro/qcorotask.h>

class Config;
class DeploymentSettings;
class GuestDisplayPlacement;
class QQmlApplicationEngine;
class QQuickWindow;
class ServiceCrashLoop;
class ServiceDisplayScale;
class ServiceRabbit;
class ServiceWatchdog;
class ToolsEventBus;

// The window half of the start-up: once the core is up, loads the root window (whose only page
// is the home screen) into `engine`, with the alert presenter and the display scale bound to it.
class AppWindow
{
public:
    // What the root window is bound to.
    struct Services
    {
        const DeploymentSettings &deployment;
        ServiceDisplayScale &displayScale;
        ServiceWatchdog &watchdog;
        ServiceCrashLoop &crashLoop;
        const ServiceRabbit &rabbit;
        ToolsEventBus &bus;
    };

    static QCoro::Task<> start(std::shared_ptr<Config> config, QStringList args,
                               QQmlApplicationEngine &engine);
    // Registers the views' own services and mounts the window with the registry's services
    // (the views' composition root).
    static void instanceApp(QQmlApplicationEngine &engine);

private:
    static void registerAlertPresenter();
    // The root window as `engine` loaded it; null when it did not load.
    static QQuickWindow *load(QQmlApplicationEngine &engine, const Services &services);
    // What shows the window full-screen on the guest's display and keeps it there, once
    // started; the status dialog asks it which display that is.
    static std::shared_ptr<GuestDisplayPlacement> placeOnGuestDisplay(QQuickWindow *window,
                                                                      const Services &services);
    // The display scale, the frame hooks and the frame report follow `window`; no window means
    // no mounted root.
    static void bind(QQuickWindow *window, const Services &services);
    static void initDisplayScale(QQuickWindow *window, ServiceDisplayScale &displayScale);
    // The watchdog hears of every frame begun and presented, and of the first one; the crash
    // loop's record of the last good context hears of every frame presented.
    static void watchFrames(QQuickWindow *window, const Services &services);
};
