#pragma once

#include <memory>

#include <QStringList>
#include <qcoro/qcorotask.h>

class Config;
class QQmlApplicationEngine;
class QQuickWindow;

// The window half of the start-up: once the core is up, loads the root window (whose only page
// is the home screen) into `engine`, with the alert presenter and the display scale bound to it.
class AppWindow
{
public:
    static QCoro::Task<> start(std::shared_ptr<Config> config, QStringList args,
                               QQmlApplicationEngine &engine);
    static void instanceApp(QQmlApplicationEngine &engine);

private:
    static void registerAlertPresenter();
    // Shows the window full-screen on the guest's display and keeps it there; the status dialog
    // asks it which display that is.
    static void placeOnGuestDisplay(QQuickWindow *window);
    // The display scale follows the root window; no window means no mounted root.
    static void initDisplayScale(QQuickWindow *window);
    // The watchdog hears of every frame begun and presented, and of the first one; the crash
    // loop's record of the last good context hears of every frame presented.
    static void watchFrames(QQuickWindow *window);
};
