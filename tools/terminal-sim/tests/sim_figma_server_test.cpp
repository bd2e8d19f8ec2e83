/*
 * Runs the application's ToolsFigma client against the simulator's image endpoint over HTTP. SetUp
 * starts the server and builds the client; each test then calls init() with a token and the
 * server's address before it sets the link and waits for the load to end.
 */
#include <gtest/gtest.h>

#include <QNetworkAccessManager>

#include "sim_figma_server.h"
#include "support/libs/figma/tools_figma.h"
#include "support/libs/images/image_decoder.h"
#include "support/run_to_end.h"
#include "support/test_registry.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"

namespace {

const QString kToken = QStringLiteral("figd_sim-token");
const QString kLink = QStringLiteral("https://www.figma.com/design/SimKey/Guest?node-id=7-21");

// The screen's own fetch against the simulator's images endpoint.
class SimFigmaServerTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        ASSERT_TRUE(server.listen());
        figma = std::make_unique<ToolsFigma>(service<ToolsStorage>(), service<ToolsEventBus>(),
                                             service<QNetworkAccessManager>());
    }

    SimFigmaServer server{kToken};
    // Declared after the server, so the client is destroyed first.
    std::unique_ptr<ToolsFigma> figma;
};

} // namespace

TEST_F(SimFigmaServerTest, ServesTheFullScreenMockUpForAnyFrameWithTheToken)
{
    // The base URL sends the requests to the simulator, although the link names the public host.
    figma->init(kToken, QUrl(server.baseUrl()));

    const QByteArray bytes = runToEnd(figma->setFigmaUrl(kLink));

    EXPECT_EQ(bytes, server.framePng());
    EXPECT_EQ(ImageDecoder().decode(bytes).size(), QSize(1920, 1080));
    EXPECT_EQ(server.imageRequests(), 1);
}

TEST_F(SimFigmaServerTest, RefusesAnotherTokenAsTheDesignToolDoes)
{
    figma->init(QStringLiteral("figd_other"), QUrl(server.baseUrl()));

    runToEnd(figma->setFigmaUrl(kLink));

    // Asserted because the next line dereferences the error.
    ASSERT_TRUE(figma->loadError());
    EXPECT_TRUE(figma->loadError()->contains(QStringLiteral("Invalid token")));
    // A request refused for its token is not counted.
    EXPECT_EQ(server.imageRequests(), 0);
}
