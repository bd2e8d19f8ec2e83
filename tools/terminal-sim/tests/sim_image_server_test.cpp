/*
 * Fetches pictures from the simulator's image server over HTTP and checks what a client would get.
 * The first two tests cover the pictures themselves and the share of failures set through
 * SimFaults. The last one replays the demo scenario's POS commands without a player and checks
 * that the picture addresses it yields belong to this server.
 */
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

#include "sim_faults.h"
#include "sim_image_server.h"
#include "sim_pos.h"
#include "sim_scenario.h"
#include "support/fixtures.h"
#include "support/libs/images/image_decode_error.h"
#include "support/libs/images/image_decoder.h"
#include "support/test_registry.h"

namespace {

// GETs `url` on the event loop: the status code and the body.
std::pair<int, QByteArray> fetch(const QString &url)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
    waitFor([reply] { return reply->isFinished(); });
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status and body are taken out before the reply goes; it is a child of the local manager and
    // cannot outlive this function.
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return {status, body};
}

} // namespace

TEST(SimImageServerTest, ServesDecodablePicturesAndOneBrokenOne)
{
    SimImageServer images;
    ASSERT_TRUE(images.listen());
    const ImageDecoder decoder;
    // The loop runs over the server's own list, so a picture added there is checked here as well.
    for (const QString &name : images.names()) {
        const auto [status, body] = fetch(images.baseUrl() + QLatin1Char('/') + name);
        EXPECT_EQ(status, 200) << name.toStdString();
        // The broken picture is still served with 200; only decoding it fails.
        if (name == QStringLiteral("broken.png"))
            EXPECT_THROW(decoder.decode(body), ImageDecodeError);
        else
            EXPECT_FALSE(decoder.decode(body).isNull()) << name.toStdString();
    }
    EXPECT_EQ(fetch(images.baseUrl() + QStringLiteral("/nothing.png")).first, 404);
}

TEST(SimImageServerTest, FailsTheShareOfRequestsItsFaultSwitchAsks)
{
    SimFaults faults;
    faults.apply({{"images", "fail"}, {"percent", 10}});
    SimImageServer images(&faults);
    ASSERT_TRUE(images.listen());
    const QString url = images.baseUrl() + QStringLiteral("/client.png");
    int failed = 0;
    // 10 percent of 20 requests gives exactly 2 failures, since they are spread evenly and not
    // drawn at random.
    for (int i = 0; i < 20; ++i) {
        const int status = fetch(url).first;
        EXPECT_TRUE(status == 200 || status == 500) << status;
        failed += status == 500;
    }
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(images.failedCount(), 2);
    // The running server sees the change, because it was given a pointer to this same object.
    faults.apply({{"images", "normal"}});
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fetch(url).first, 200);
}

// The demo shows every picture kind: idle greetings (one broken), a client with a picture, an
// anonymous guest with the QR invitation, promotion and dish photos, all from the simulator.
TEST(SimImageServerTest, DemoScenarioPointsAtPicturesTheServerHas)
{
    SimImageServer images;
    ASSERT_TRUE(images.listen());
    // The text goes through resolve() so that its pictures point at this server, whose address is
    // settled only once it listens.
    const SimScenario scenario =
        SimScenario::fromFile(sourcePath(QStringLiteral("tools/terminal-sim/scenarios/demo.json")),
                              [&images](const QByteArray &text) { return images.resolve(text); });
    SimPos pos(QStringLiteral("plugin"));
    QSet<QString> urls;
    bool clientWithPicture = false, anonymousWithQr = false;
    for (const SimScenario::Step &step : scenario.steps()) {
        // The scenario also holds steps that are not POS commands; those are skipped.
        if (!SimPos::commands().contains(
                QString::fromStdString(step.command["do"].get<std::string>())))
            continue;
        pos.apply(step.command);
        // Looked at after each step, because a later command may replace what an earlier one
        // showed.
        const AppContext context = pos.context();
        for (const QString &url : context.greetingPromoImages())
            urls.insert(url);
        if (!context.order())
            continue;
        const Order &order = *context.order();
        // Promotion and dish addresses are collected even when empty, so an entry without a
        // picture fails the prefix check below. A client may have none.
        for (const Promotion &promotion : order.loyalty().promotions())
            urls.insert(promotion.imageUrl());
        for (const Recommendation &dish : order.loyalty().recommendations())
            urls.insert(dish.imageUrl());
        if (order.client() && !order.client()->imageUrl().isEmpty()) {
            clientWithPicture = true;
            urls.insert(order.client()->imageUrl());
        }
        if (!order.client() && !order.loyalty().anonymousQrData().isEmpty())
            anonymousWithQr = true;
    }
    EXPECT_TRUE(clientWithPicture);
    EXPECT_TRUE(anonymousWithQr);
    EXPECT_TRUE(urls.contains(images.baseUrl() + QStringLiteral("/broken.png")));
    for (const QString &url : std::as_const(urls)) {
        // Asserted because the next check cuts the prefix off by length. The extra 1 skips the
        // slash, leaving a bare name such as client.png.
        ASSERT_TRUE(url.startsWith(images.baseUrl() + QLatin1Char('/'))) << url.toStdString();
        EXPECT_TRUE(images.names().contains(url.mid(images.baseUrl().size() + 1)))
            << url.toStdString();
    }
}
