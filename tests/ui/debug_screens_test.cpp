#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include "app/app.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_app_context.h"
#include "app/services/service_log_sender.h"
#include "app/services/service_payloads.h"
#include "support/design_test.h"
#include "support/libs/debug/debug_payload.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_storage.h"
#include "views/debug/logs_list_model.h"
#include "views/debug/screen_logs_controller.h"
#include "views/home/home_screen_controller.h"
#include "views/widgets/view_alert_presenter.h"

Q_IMPORT_QML_PLUGIN(GuestScreenPlugin)

namespace {

using Json = nlohmann::ordered_json;

const QString kNotFound =
    QStringLiteral("<= [GET https://api.test/v1/tasks/7] code[404] headers[{content-type: "
                   "application/json}] data[{\"detail\":\"not found\",\"password\":\"hunter2\"}]");

class DebugScreensTest : public DesignTest
{
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        registry->registerLazySingleton<ServiceAppContext>(
            [] { return std::make_shared<ServiceAppContext>(); });
        registry->registerLazySingleton<ServicePayloads>(
            [] { return std::make_shared<ServicePayloads>(); });
        registry->registerLazySingleton<ServiceLogSender>(
            [] { return std::make_shared<ServiceLogSender>(ServiceLogSender::Settings{}); });
        registry->registerSingleton<ViewAlertPresenter>(std::make_shared<ViewAlertPresenter>());
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.setOutputWarningsToStandardError(false);
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError> &errors) {
            for (const QQmlError &error : errors)
                warnings.append(error.toString());
        });
    }

    static ServiceOrvelDebug &debug() { return service<ServiceOrvelDebug>(); }

    // The QML file of the module, shown filling a window.
    QQuickItem *show(const QString &file, const QVariantMap &properties, QSize size)
    {
        QQmlComponent component(&engine);
        component.loadUrl(QUrl(QStringLiteral("qrc:/qt/qml/GuestScreen/") + file));
        created.reset(component.createWithInitialProperties(properties));
        EXPECT_TRUE(created) << component.errorString().toStdString();
        auto *root = qobject_cast<QQuickItem *>(created.get());
        if (!root)
            return nullptr;
        window.resize(size);
        root->setParentItem(window.contentItem());
        root->setSize(size);
        window.show();
        EXPECT_TRUE(waitFor([&] { return window.isExposed(); }));
        return root;
    }

    // The window's picture once a few frames have been drawn.
    QImage grab()
    {
        int frames = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
        EXPECT_TRUE(waitFor([&] {
            window.update();
            return frames >= 3;
        }));
        QObject::disconnect(counting);
        return window.grabWindow();
    }

    QQuickItem *item(const char *name)
    {
        return created ? created->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> created;
    QStringList warnings;
};

} // namespace

TEST_F(DebugScreensTest, DebugModeIsOnThroughStartUpAndOffOnceTheHomeScreenStands)
{
    service<ToolsStorage>().putBool(ServiceOrvelDebug::keyDebugEnabled, true);
    EXPECT_FALSE(debug().isDebugEnabled()) << "a stored switch counts only after start-up";

    App::switchDebugModeOn();
    EXPECT_TRUE(debug().isDebugEnabled());

    QSignalSpy changes(&debug(), &ServiceOrvelDebug::debugEnabledChanged);
    HomeScreenController home;
    EXPECT_FALSE(debug().isDebugEnabled());
    EXPECT_EQ(service<ToolsStorage>().getString(ServiceOrvelDebug::keyDebugEnabled), "false");
    EXPECT_FALSE(changes.isEmpty()) << "the icons follow";
}

TEST_F(DebugScreensTest, IconTapShowsTheViewsDataAndADragPutsItAway)
{
    App::switchDebugModeOn();
    service<NavigatorKey>().attachRoot();
    QSignalSpy pushes(&service<NavigatorKey>(), &NavigatorKey::pushRequested);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import GuestScreen

Item {
    property int asked: 0
    property var payload: undefined

    DebugOverlay {
        anchors.fill: parent
        payloadProvider: () => { parent.asked++; return parent.payload }
    }
}
)",
                      QUrl(QStringLiteral("file:///overlay.qml")));
    created.reset(component.create());
    ASSERT_TRUE(created) << component.errorString().toStdString();
    auto *root = qobject_cast<QQuickItem *>(created.get());
    window.resize(400, 300);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(400, 300));
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isExposed(); }));
    QQuickItem *icon = item("debugIcon");
    ASSERT_TRUE(icon);
    ASSERT_TRUE(icon->isVisible());
    const QPoint centre =
        icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)).toPoint();

    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(waitFor([&] { return created->property("asked").toInt() == 1; }));
    QTest::qWait(20);
    EXPECT_TRUE(pushes.isEmpty()) << "a provider with nothing opens nothing";

    created->setProperty("payload", debug().titledPayload(QStringLiteral("WidgetIdle")));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre);
    ASSERT_TRUE(waitFor([&] { return !pushes.isEmpty(); }));
    EXPECT_EQ(pushes[0][1].toString(), QStringLiteral("ScreenDebugData"));
    EXPECT_EQ(pushes[0][3].toMap().value("payload").value<DebugPayload>().title(), "WidgetIdle");

    QTest::mousePress(&window, Qt::LeftButton, {}, centre);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(&window, centre - QPoint(step * 8, step * 4));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, centre - QPoint(80, 40));
    EXPECT_FALSE(icon->isVisible());

    debug().setDebugEnabled(false);
    EXPECT_EQ(warnings, QStringList());
}

TEST_F(DebugScreensTest, LongLinesAreCutInTheListAndWholeOnDemand)
{
    const QString huge(100000, QLatin1Char('y'));
    logI(huge);
    ScreenLogsController logs;
    logs.setFilterNames({"Request", "ToolsStorage", ""});
    logs.load();
    logs.tapFilter("Request");
    LogsListModel &rows = *logs.items();
    int row = -1;
    for (int i = 0; i < rows.rowCount(); ++i) {
        if (logs.rawText(i).endsWith(huge))
            row = i;
    }
    ASSERT_GE(row, 0);
    const auto body = [&] { return rows.data(rows.index(row), LogsListModel::BodyTextRole); };
    EXPECT_LE(body().toString().size(), LogsListModel::kShortLength + 1);
    logs.toggle(row);
    EXPECT_LE(body().toString().size(), LogsListModel::kExpandedLength + 1);
    EXPECT_TRUE(logs.exportText().contains(huge)) << "the whole line is saved";
}

TEST_F(DebugScreensTest, ScreensRenderInEveryStyle)
{
    const QDir out(QStringLiteral(GS_SCREENSHOTS_DIR));
    QDir().mkpath(out.path());
    logI(QStringLiteral("TerminalConnection: старт watch интервалСек[60]"));
    TaggedLogger::info(QStringLiteral("Request"), kNotFound);
    logE(QStringLiteral("Failed update build config"), QStringLiteral("host unreachable"));
    logI(QString(100000, QLatin1Char('x')));

    DebugPayload payload(QStringLiteral("ScreenHome"));
    payload.put("terminalId", QStringLiteral("t-42"));
    payload.put("config", Json{{"settings_pin", "1234"}, {"show_qr", true}});
    payload.put("context", Json{{"orderOpened", true}, {"order", {{"number", "125"}}}});
    payload.put("startPayloadData", Json());

    for (const char *style : {"basic", "classic", "modern"}) {
        service<ServiceOrvelDesign>().setDesignConfigType(QString::fromLatin1(style));
        const QString prefix = QStringLiteral("debug_%1_").arg(QString::fromLatin1(style));

        ASSERT_TRUE(show("debug/ScreenDebug.qml", {}, QSize(1920, 1080)));
        EXPECT_TRUE(item("figmaSection"));
        EXPECT_TRUE(grab().save(out.filePath(prefix + "screen.png")));

        ASSERT_TRUE(show("debug/ScreenLogs.qml",
                         {{"filterNames", QStringList{"Request", "ToolsStorage", ""}}},
                         QSize(1920, 1080)));
        auto *logs = created->findChild<ScreenLogsController *>();
        ASSERT_TRUE(logs);
        logs->tapFilter("Request");
        for (int i = 0; i < logs->items()->rowCount(); ++i) {
            if (logs->rawText(i).contains("code[404]"))
                logs->toggle(i);
        }
        EXPECT_TRUE(grab().save(out.filePath(prefix + "logs.png")));

        ASSERT_TRUE(show("debug/ScreenDebugData.qml", {{"payload", QVariant::fromValue(payload)}},
                         QSize(1920, 1080)));
        EXPECT_TRUE(grab().save(out.filePath(prefix + "data.png")));
        created.reset();
    }
    EXPECT_EQ(warnings, QStringList());
}
