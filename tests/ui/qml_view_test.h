#pragma once

#include <memory>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/design_test.h"
#include "views/widgets/cached_image_provider.h"

// A QML snippet that imports the GuestScreen module, made as the test's view on the test's
// design and torn down before it.
class QmlViewTest : public DesignTest
{
protected:
    // Fails the test when `source` does not build.
    void createView(const char *source)
    {
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        CachedImageProvider::install(*engine);
        QQmlComponent component(engine.get());
        component.setData(source, QUrl(QStringLiteral("file:///view.qml")));
        view.reset(component.create());
        ASSERT_TRUE(view) << component.errorString().toStdString();
    }
    // Makes `source` the view and shows it in a window of `size`: list and page views lay out
    // their rows in a shown window only. Null, with the test failed, when it does not build.
    QQuickItem *showView(const char *source, QSize size)
    {
        createView(source);
        auto *root = qobject_cast<QQuickItem *>(view.get());
        EXPECT_TRUE(root) << "the view is no item";
        if (!root)
            return nullptr;
        shownWindow = std::make_unique<QQuickWindow>();
        shownWindow->resize(size);
        root->setParentItem(shownWindow->contentItem());
        shownWindow->show();
        return root;
    }
    void TearDown() override
    {
        view.reset();
        shownWindow.reset();
        engine.reset();
        DesignTest::TearDown();
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> view;
    std::unique_ptr<QQuickWindow> shownWindow;
};
