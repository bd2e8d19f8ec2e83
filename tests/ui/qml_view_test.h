#pragma once

#include <memory>

#include <QQmlComponent>
#include <QQmlEngine>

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
    void TearDown() override
    {
        view.reset();
        engine.reset();
        DesignTest::TearDown();
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> view;
};
