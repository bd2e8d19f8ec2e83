/*
 * Tests the tools that judge screenshots: the contrast formula, the visual checker and the contact
 * sheet. For the checker, a QML snippet is put on a white scene, drawn in a real window, grabbed
 * and checked, and the returned list of faults is compared with what was planted. Clean scenes and
 * allowed exceptions must give an empty list, a planted fault exactly one entry. The contact sheet
 * is tested apart from this, by reading pixels of the rendered image.
 */
#include <cctype>
#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/contact_sheet.h"
#include "support/test_registry.h"
#include "support/tools/contrast.h"
#include "support/visual_checker.h"

namespace {

// A small scene with one planted fault, drawn in a 400 x 300 window and looked at.
class VisualCheckerTest : public ::testing::Test
{
protected:
    // Returns the faults found in `body` on a white root. A scene that does not build fails the
    // test and yields one entry, so it cannot pass for a scene without faults.
    QStringList look(const QByteArray &body)
    {
        const QByteArray source = "import QtQuick\nRectangle {\n    width: 400; height: 300\n"
                                  "    color: \"white\"\n" +
                                  body + "\n}\n";
        QQmlComponent component(&engine);
        component.setData(source, QUrl(QStringLiteral("file:///scene.qml")));
        // Deletes the scene of an earlier call, which also leaves the window, so one test can look
        // several times. A root that is no item gives null here too.
        scene.reset(qobject_cast<QQuickItem *>(component.create()));
        EXPECT_TRUE(scene) << component.errorString().toStdString();
        if (!scene)
            return {QStringLiteral("no scene")};
        window.resize(400, 300);
        // Sets the visual parent only; `scene` still owns the item.
        scene->setParentItem(window.contentItem());
        int frames = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++frames; });
        window.show();
        // A still scene has no reason to draw again, so each poll asks for another frame until two
        // have been swapped. Only then is the window grabbed.
        EXPECT_TRUE(waitFor([&] {
            window.update();
            return frames >= 2;
        }));
        // The lambda refers to the local `frames` while the window outlives this call, so the
        // connection must be cut before returning.
        QObject::disconnect(counting);
        return checker.check(scene.get(), window.grabWindow(), QStringLiteral("fixture"));
    }

    // The order matters: members are destroyed from the last to the first, so the scene goes
    // before its window and the engine that made it.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> scene;
    VisualChecker checker;
};

// One faulty scene and part of the message it must cause. `fault` describes the case and also
// becomes the test's name.
struct Planted
{
    const char *fault;
    QByteArray body;
    const char *expected; // a fault naming the planted item
};

class VisualCheckerCatches : public VisualCheckerTest, public ::testing::WithParamInterface<Planted>
{};

} // namespace

TEST_F(VisualCheckerTest, ContrastFollowsTheWcagFormula)
{
    // The ratio is (lighter + 0.05) / (darker + 0.05) on relative luminance. White on black gives
    // 1.05 / 0.05 = 21, equal colours give 1, and grey 0x77 with a luminance of about 0.184 gives
    // 1.05 / 0.234 = 4.48.
    EXPECT_NEAR(Contrast::ratio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(Contrast::ratio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(Contrast::ratio(Qt::red, Qt::red), 1.0, 1e-9);
}

TEST_F(VisualCheckerTest, AReadableTidySceneHasNoFault)
{
    // Guards against false alarms: light text must be measured against the dark rectangle under
    // it, not the white root, and text that wraps within its line limit is not elided.
    EXPECT_EQ(look(R"(
    Rectangle { x: 10; y: 10; width: 200; height: 60; color: "#202020"
        Text { objectName: "light"; x: 10; y: 10; text: "Сумма заказа"; color: "#f0f0f0"; font.pixelSize: 20 }
    }
    Text { objectName: "dark"; x: 10; y: 100; text: "Итого 1 250 ₽"; color: "#101010"; font.pixelSize: 20 }
    Text { objectName: "wrapped"; x: 10; y: 140; width: 160; wrapMode: Text.WordWrap; maximumLineCount: 3
           text: "Начислится баллов за этот заказ"; font.pixelSize: 16 }
)"),
              QStringList());
}

TEST_F(VisualCheckerTest, WhatAWindowWideScrimCoversIsNotRead)
{
    // Items are drawn in order, so the scrim covers "behind" but not "onTop". Its alpha c0 (192 of
    // 255) turns the white root into about #3f3f3f, against which the white text reads well; on
    // the bare root it would be invisible.
    EXPECT_EQ(look(R"(
    Text { objectName: "behind"; x: 10; y: 10; text: "Заказ"; color: "#101010"; font.pixelSize: 30 }
    Rectangle { anchors.fill: parent; color: "#c0000000" }
    Text { objectName: "onTop"; x: 10; y: 100; text: "Оплата"; color: "white"; font.pixelSize: 30 }
)"),
              QStringList());
}

TEST_F(VisualCheckerTest, ASubduedTextIsHeldToTheLowerContrastOnlyInItsColour)
{
    const QByteArray zero = R"(
    Text { objectName: "zeroValue"; x: 10; y: 10; text: "0 ₽"; color: "#a0a0a0"; font.pixelSize: 30 }
)";
    // Shows that the scene is a fault at first: #a0a0a0 on white is only about 2.6:1.
    EXPECT_EQ(look(zero).size(), 1);
    // The allowance is bound to both name and colour and stays in the fixture's checker, so it is
    // still in force for the #b0b0b0 scene below, which must be reported all the same.
    checker.allowSubdued(QStringLiteral("zeroValue"), QColor(0xa0, 0xa0, 0xa0));
    EXPECT_EQ(look(zero), QStringList());
    // The same text in another colour is not what the design subdues.
    EXPECT_EQ(look(R"(
    Text { objectName: "zeroValue"; x: 10; y: 10; text: "0 ₽"; color: "#b0b0b0"; font.pixelSize: 30 }
)")
                  .size(),
              1);
}

TEST_F(VisualCheckerTest, AnEllipsisByDesignIsAllowedByName)
{
    const QByteArray name = R"(
    Text { objectName: "clientName"; x: 10; y: 10; width: 80; elide: Text.ElideRight
           text: "КОНСТАНТИН-АЛЕКСАНДР"; font.pixelSize: 16 }
)";
    // Proves that the name does not fit into 80 pixels, so the empty list below is due to the
    // allowance.
    EXPECT_EQ(look(name).size(), 1);
    checker.allowElided(QStringLiteral("clientName"));
    EXPECT_EQ(look(name), QStringList());
}

TEST_P(VisualCheckerCatches, ThePlantedFault)
{
    const QStringList faults = look(GetParam().body);
    // Exactly one: a scene that trips a second check fails as well. Stopping here also keeps
    // first() off an empty list.
    ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.first().startsWith(QStringLiteral("fixture: ")));
    EXPECT_TRUE(faults.first().contains(QString::fromUtf8(GetParam().expected)))
        << faults.first().toStdString();
}

// The expected texts fix how items are named, by objectName or else by a path such as
// Rectangle#summary/Text. The geometry makes the faults: firstRow starts 12 pixels above its
// clipping list, and card ends at 350 + 100 = 450 in a window 400 wide.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, VisualCheckerCatches,
    ::testing::Values(Planted{"text in the colour of its background", R"(
    Rectangle { x: 10; y: 10; width: 200; height: 60; color: "#080808"
        Text { objectName: "zeroDiscount"; x: 10; y: 10; text: "0 ₽"; color: "#080808"; font.pixelSize: 20 }
    }
)",
                              "zeroDiscount \"0 ₽\" has contrast 1.00:1"},
                      Planted{"dim text on a drawn background", R"(
    Rectangle { id: summary; x: 10; y: 10; width: 200; height: 60; color: "#080808"
        Text { x: 10; y: 10; text: "−150.50"; color: "#625225"; font.pixelSize: 20 }
    }
)",
                              "Rectangle#summary/Text \"−150.50\" has contrast"},
                      Planted{"texts drawn over each other", R"(
    Text { objectName: "promotions"; x: 10; y: 10; text: "2"; font.pixelSize: 60 }
    Text { objectName: "bonuses"; x: 30; y: 20; text: "+ 1 250"; font.pixelSize: 60 }
)",
                              "promotions \"2\" overlaps bonuses \"+ 1 250\""},
                      Planted{"elided text", R"(
    Text { objectName: "tileTitle"; x: 10; y: 10; width: 80; elide: Text.ElideRight
           text: "НАЧИСЛИТСЯ БАЛЛОВ"; font.pixelSize: 16 }
)",
                              "tileTitle \"НАЧИСЛИТСЯ БАЛЛОВ\" is elided"},
                      Planted{"text cut by a clipping parent", R"(
    Item { id: list; x: 10; y: 40; width: 300; height: 100; clip: true
        Text { objectName: "firstRow"; y: -12; text: "БОРЩ С ПАМПУШКАМИ"; font.pixelSize: 24 }
    }
)",
                              "firstRow \"БОРЩ С ПАМПУШКАМИ\" is cut by a clipping parent"},
                      Planted{"item partly outside the window", R"(
    Rectangle { objectName: "card"; x: 350; y: 10; width: 100; height: 40; color: "#d0d0d0" }
)",
                              "card lies partly outside the window"}),
    [](const ::testing::TestParamInfo<Planted> &info) {
        // Test names may hold only letters, digits and underscores, so "elided text" becomes
        // elided_text.
        std::string name;
        for (const char *c = info.param.fault; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(ContactSheetTest, LaysTheScreensOutInRowsWithTheirNamesUnder)
{
    // Tiles 100 wide in two columns: a 400 x 200 screen shrinks to 100 x 50.
    ContactSheet sheet(100, 2);
    QImage red(400, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(400, 200, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    sheet.add(QStringLiteral("order"), red);
    sheet.add(QStringLiteral("payment"), blue);
    sheet.add(QStringLiteral("idle"), red);
    const QImage image = sheet.render();
    // Two columns of 100 and two rows of 50 plus their labels, with gaps.
    EXPECT_EQ(image.width(), 12 + 2 * (100 + 12));
    // 12 + 2 * 90 = 192: a row is 50 of picture, 28 of label and 12 of gap.
    EXPECT_EQ(image.height(), 12 + 2 * (50 + 28 + 12));
    // Samples the middle of each tile. The second column starts at 12 + 112 = 124 and the second
    // row at 12 + 90 = 102, where the third screen wraps to.
    EXPECT_EQ(image.pixelColor(12 + 50, 12 + 25), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(12 + 112 + 50, 12 + 25), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(12 + 50, 12 + 90 + 25), QColor(Qt::red));
    // The label band under a screen carries its name, light on the grey.
    const auto labelled = [&](int left) {
        // Searches the 28 pixel rows under a tile, y from 62 to 89. One light pixel is enough, so
        // the test does not depend on the font.
        for (int x = left; x < left + 100; ++x)
            for (int y = 12 + 50; y < 12 + 78; ++y)
                if (image.pixelColor(x, y).lightness() > 200)
                    return true;
        return false;
    };
    EXPECT_TRUE(labelled(12));
    EXPECT_TRUE(labelled(12 + 112));
}
