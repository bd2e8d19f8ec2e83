#pragma once

#include <memory>
#include <optional>

#include <QStringList>
#include <qcoro/qcorotask.h>

#include "app/models/payload/payload_data.h"

class Config;
class NavigatorKey;
class QQmlApplicationEngine;
class QQuickWindow;

// The start-up frame: brings every service up in a fixed order, then mounts the UI.
class App
{
public:
    // The whole start-up; `args` are the command-line words (a pairing payload).
    static QCoro::Task<> start(std::shared_ptr<Config> config, QStringList args,
                               QQmlApplicationEngine &engine);
    static QCoro::Task<> init(std::shared_ptr<Config> config);
    // The pairing payload given on the command line, if any and readable.
    static std::optional<PayloadData> tryParsePayloadData(const QStringList &args);
    // Loads the root window, whose only page is the home screen.
    static void instanceApp(QQmlApplicationEngine &engine);

    static NavigatorKey &navigatorKey();

private:
    static void startErrorReporting();
    // The display scale follows the root window; no window means no mounted root.
    static void registerAlertPresenter();
    static void initDisplayScale(QQuickWindow *window);
};
