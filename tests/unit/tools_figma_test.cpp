/*
 * Exercises the loading of a design frame's picture from a link, against a fake of the web API. A
 * link is cut into file key and node id, the API is asked for the address of a render, the render
 * is downloaded, and the tool keeps the picture or an error text. The fixture owns one tool wired
 * to the fake server and counts its update events. A token and a host must be handed over through
 * init before a link can be fetched.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QHttpServerResponder>
#include <QNetworkAccessManager>

#include "app/app.h"
#include "configs/config_product.h"
#include "support/fake_figma_api.h"
#include "support/libs/figma/event_figma_update.h"
#include "support/libs/figma/figma_load_error.h"
#include "support/libs/figma/tools_figma.h"
#include "support/run_to_end.h"
#include "support/test_registry.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"
#include "support/utils/launch.h"

using namespace std::chrono_literals;

namespace {

QString link(const QString &fileKey)
{
    return FakeFigmaApi::link(fileKey);
}

class ToolsFigmaTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // Subscribed before the tool exists, so the counter sees its updates from the first one
        // on.
        updates = EventBusSubscription(service<ToolsEventBus>().subscribe<EventFigmaUpdate>(
            [this](const EventFigmaUpdate &) { ++updateCount; }));
        // The short deadline lets the SLOW case reach its timeout error quickly.
        figma = std::make_unique<ToolsFigma>(service<ToolsStorage>(), service<ToolsEventBus>(),
                                             service<QNetworkAccessManager>(),
                                             ToolsFigma::Limits{.deadline = 300ms});
        figma->init(FakeFigmaApi::kToken, QUrl(api.url()));
    }

    void expectTokenNeverLogged() const
    {
        for (const QString &line : loggedMessages())
            EXPECT_FALSE(line.contains(FakeFigmaApi::kToken)) << line.toStdString();
    }

    // Members are destroyed in reverse order: the subscription goes first, then the tool, and the
    // server the tool talks to goes last.
    FakeFigmaApi api;
    std::unique_ptr<ToolsFigma> figma;
    EventBusSubscription updates;
    int updateCount = 0;
};

} // namespace

TEST(ToolsFigmaLink, FindsFileKeyAndNodeIdOfAFrameLink)
{
    // The node id is expected as the link spells it after percent decoding: 12-34 keeps its dash,
    // while 1%3A2 becomes 1:2. Rows with nullptr lack a node id, a file key or the file or design
    // path segment, or are not a readable URL at all.
    const struct
    {
        const char *link;
        const char *fileKey; // nullptr: nothing
        const char *nodeId;
    } cases[] = {
        {"https://www.figma.com/file/AbC123/Guest-screen?node-id=12-34", "AbC123", "12-34"},
        {"https://www.figma.com/design/KEY/Name?type=design&node-id=1%3A2&mode=dev", "KEY", "1:2"},
        {"https://www.figma.com/design/KEY?node-id=5-6", "KEY", "5-6"},
        {"https://www.figma.com/file/KEY/Name", nullptr, nullptr},
        {"https://www.figma.com/file/KEY/Name?node-id=", nullptr, nullptr},
        {"https://www.figma.com/KEY?node-id=1-2", nullptr, nullptr},
        {"https://www.figma.com/file/?node-id=1-2", nullptr, nullptr},
        {"https://www.figma.com", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"просто текст", nullptr, nullptr},
        {"http://[::1/file/KEY?node-id=1-2", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        const auto frame = ToolsFigma::extractFileKeyAndNodeId(QString::fromUtf8(c.link));
        if (!c.fileKey) {
            EXPECT_FALSE(frame) << c.link;
            continue;
        }
        ASSERT_TRUE(frame) << c.link;
        EXPECT_EQ(frame->fileKey, QString::fromUtf8(c.fileKey)) << c.link;
        EXPECT_EQ(frame->nodeId, QString::fromUtf8(c.nodeId)) << c.link;
    }
}

TEST_F(ToolsFigmaTest, FetchesTheFramesPngWithTheTokenAndKeepsTheLink)
{
    const QByteArray bytes = runToEnd(figma->setFigmaUrl(link(QStringLiteral("FILE"))));

    EXPECT_EQ(bytes, api.framePng);
    ASSERT_EQ(api.calls.size(), 1);
    // The link's 12-34 is the node 12:34 the API knows.
    EXPECT_EQ(api.calls[0].fileKey, QStringLiteral("FILE"));
    EXPECT_EQ(api.calls[0].ids, QStringLiteral("12:34"));
    EXPECT_EQ(api.calls[0].format, QStringLiteral("png"));
    EXPECT_EQ(api.calls[0].token, FakeFigmaApi::kToken);
    EXPECT_EQ(api.renders, 1);
    EXPECT_FALSE(figma->isLoading());
    EXPECT_EQ(figma->imageBytes(), api.framePng);
    EXPECT_FALSE(figma->loadError());
    EXPECT_EQ(figma->figmaUrl(), link(QStringLiteral("FILE")));
    // Loading, then loaded.
    EXPECT_EQ(updateCount, 2);
    EXPECT_EQ(service<ToolsStorage>().getString(ToolsFigma::kUrlKey), link(QStringLiteral("FILE")));
    // The request header is logged with its value masked; the next line confirms that over the
    // whole log.
    EXPECT_TRUE(logged(QStringLiteral("X-Figma-Token: ***")));
    expectTokenNeverLogged();
}

TEST_F(ToolsFigmaTest, EveryFailedFetchLeavesNoPictureAndTellsWhy)
{
    // The file key picks the fake server's behaviour. Zero renders means the fetch stopped at the
    // API's answer, one means an image address was received and the download itself went wrong:
    // GONE gets an error body, PAGE gets something that is not an image, and SLOW runs out of
    // time.
    const struct
    {
        const char *fileKey;
        const char *error; // a part of the error text shown
        int renders;       // frame downloads tried
    } cases[] = {
        {"MISSING", "404", 0},
        {"NOFRAME", "Error: imageUrl == null", 0},
        {"NULLURL", "Error: imageUrl == null", 0},
        {"LOCAL", "Error: imageUrl == null", 0},
        {"ACCEPTED", "Error: UNKNOWN", 0},
        {"GONE", "Error: <Error>AccessDenied</Error>", 1},
        {"PAGE", "Не изображение", 1},
        {"SLOW", "timeout", 1},
    };
    for (const auto &c : cases) {
        // The server's counter runs on across rows, so it starts from zero for this one.
        api.renders = 0;
        const QByteArray bytes = runToEnd(figma->setFigmaUrl(link(QString::fromLatin1(c.fileKey))));
        EXPECT_TRUE(bytes.isEmpty()) << c.fileKey;
        EXPECT_FALSE(figma->isLoading()) << c.fileKey;
        EXPECT_TRUE(figma->imageBytes().isEmpty()) << c.fileKey;
        ASSERT_TRUE(figma->loadError()) << c.fileKey;
        EXPECT_TRUE(figma->loadError()->contains(QString::fromUtf8(c.error)))
            << c.fileKey << ": " << figma->loadError()->toStdString();
        EXPECT_EQ(api.renders, c.renders) << c.fileKey;
    }
    EXPECT_TRUE(logged(QStringLiteral("[ToolsFigma.setFigmaUrl] Error")));
    expectTokenNeverLogged();
}

TEST_F(ToolsFigmaTest, WrongTokenShowsTheApisAnswer)
{
    figma->init(QStringLiteral("figd_revoked"), QUrl(api.url()));

    runToEnd(figma->setFigmaUrl(link(QStringLiteral("FILE"))));

    ASSERT_TRUE(figma->loadError());
    EXPECT_TRUE(figma->loadError()->contains(QStringLiteral("403")));
    EXPECT_TRUE(figma->loadError()->contains(QStringLiteral("Invalid token")));
    EXPECT_EQ(api.renders, 0);
    EXPECT_FALSE(logged(QStringLiteral("figd_revoked")));
}

TEST_F(ToolsFigmaTest, NothingIsRequestedForANonFrameLinkOrWithoutTokenOrHost)
{
    // The error text is compared whole here. The rows with a proper frame link fail on the missing
    // token or the missing host instead, so the checks made before a request are covered one by
    // one.
    const struct
    {
        const char *token;
        bool host;
        const char *link;
        const char *error;
    } cases[] = {
        {"figd_x", true, "https://www.figma.com/file/FILE/Name", "Error: not extracted"},
        {"figd_x", true, "https://example.com/FILE?node-id=1-2", "Error: not extracted"},
        {"figd_x", true, "", "Error: not extracted"},
        {"", true, "https://www.figma.com/file/FILE/Name?node-id=1-2",
         "figmaToken is Empty. Please call ToolsFigma.init with figmaToken."},
        {"figd_x", false, "https://www.figma.com/file/FILE/Name?node-id=1-2",
         "Error: API host is not set"},
    };
    for (const auto &c : cases) {
        figma->init(QString::fromLatin1(c.token), c.host ? QUrl(api.url()) : QUrl());
        runToEnd(figma->setFigmaUrl(QString::fromUtf8(c.link)));
        ASSERT_TRUE(figma->loadError()) << c.link;
        EXPECT_EQ(*figma->loadError(), QString::fromUtf8(c.error)) << c.link;
        // Both entry points refuse the same input, but differently: setFigmaUrl completes and
        // keeps the text in loadError, loadFromUrl throws FigmaLoadError.
        EXPECT_THROW(runToEnd(figma->loadFromUrl(QString::fromUtf8(c.link))), FigmaLoadError);
    }
    EXPECT_TRUE(api.calls.isEmpty());
}

// Typing on while a frame loads: the older answer arrives last and is dropped.
TEST_F(ToolsFigmaTest, AnAnswerForALinkNoLongerCurrentIsIgnored)
{
    // Shared by the test and the coroutine, so the slot stays valid for whichever ends last; an
    // empty optional means the first call is still pending.
    auto first = std::make_shared<std::optional<QByteArray>>();
    // The lambda captures nothing and takes its data as parameters, because parameters are copied
    // into the coroutine frame, whereas captures would die with the temporary lambda at the end of
    // this statement.
    launch([](ToolsFigma *figma, QString url,
              std::shared_ptr<std::optional<QByteArray>> result) -> QCoro::Task<> {
        *result = co_await figma->setFigmaUrl(url);
    }(figma.get(), link(QStringLiteral("HELD")), first));
    // Goes on once the server holds the first request, otherwise the second link could overtake
    // it.
    ASSERT_TRUE(waitFor([&] { return api.held.size() == 1; }));
    EXPECT_TRUE(figma->isLoading());

    const QByteArray second = runToEnd(figma->setFigmaUrl(link(QStringLiteral("OTHER"))));
    EXPECT_EQ(second, api.otherPng);
    const int updatesBefore = updateCount;

    // The first link's answer names the frame of another picture: it must not replace it.
    const nlohmann::ordered_json answer{
        {"images", {{"12:34", api.url(QStringLiteral("/render/frame.png")).toStdString()}}}};
    api.held[0]->write(QByteArray::fromStdString(answer.dump()), "application/json");
    // The older call has finished when the slot is filled, so the checks below see the state after
    // its answer was handled.
    ASSERT_TRUE(waitFor([&] { return first->has_value(); }));

    // One download for OTHER and one for the late answer: the old picture is still fetched and
    // then dropped.
    EXPECT_EQ(api.renders, 2);
    EXPECT_EQ(figma->figmaUrl(), link(QStringLiteral("OTHER")));
    EXPECT_EQ(figma->imageBytes(), api.otherPng);
    EXPECT_FALSE(figma->isLoading());
    EXPECT_EQ(updateCount, updatesBefore);
    // The superseded call returns the picture now current, not the one it fetched and not an empty
    // array.
    EXPECT_EQ(**first, api.otherPng);
}

// After a restart the switch and the link are back; the picture is fetched again only when
// the link changes.
TEST_F(ToolsFigmaTest, SwitchAndLinkOutliveTheToolButThePictureDoesNot)
{
    EXPECT_FALSE(figma->isFigmaEnabled());
    figma->setFigmaEnabled(true);
    runToEnd(figma->setFigmaUrl(link(QStringLiteral("FILE"))));

    ToolsFigma restarted(service<ToolsStorage>(), service<ToolsEventBus>(),
                         service<QNetworkAccessManager>());
    restarted.init(FakeFigmaApi::kToken, QUrl(api.url()));
    EXPECT_TRUE(restarted.isFigmaEnabled());
    EXPECT_EQ(restarted.getFigmaUrl(), link(QStringLiteral("FILE")));
    EXPECT_TRUE(restarted.imageBytes().isEmpty());
    // Still the one request of the first tool: init and the reads above fetch nothing.
    EXPECT_EQ(api.calls.size(), 1);
    restarted.setFigmaEnabled(false);
    // Switching off through one instance shows in the other, so the flag is not private to an
    // instance.
    EXPECT_FALSE(figma->isFigmaEnabled());
}

TEST_F(ToolsFigmaTest, StartUpHandsTheDeploymentsTokenAndHostOver)
{
    registry->registerSingleton<Config>(std::make_shared<ConfigProduct>(
        DeploymentSettings::fromValues({{QStringLiteral("design_mock/token"), FakeFigmaApi::kToken},
                                        {QStringLiteral("design_mock/api_url"), api.url()}})));
    App::initFigma(service<Config>().deployment(), service<ToolsFigma>());
    EXPECT_FALSE(logged(QStringLiteral("Макет Figma недоступен")));

    // The registry's own tool is used here, not the fixture's figma, which SetUp has already
    // initialised by hand.
    runToEnd(service<ToolsFigma>().setFigmaUrl(link(QStringLiteral("FILE"))));
    EXPECT_EQ(service<ToolsFigma>().imageBytes(), api.framePng);
    expectTokenNeverLogged();
}

TEST_F(ToolsFigmaTest, StartUpWithoutTheSettingsSaysSoOnce)
{
    registry->registerSingleton<Config>(
        std::make_shared<ConfigProduct>(DeploymentSettings::fromValues({})));
    App::initFigma(service<Config>().deployment(), service<ToolsFigma>());

    const QStringList lines = loggedMessages().filter(QStringLiteral("Макет Figma недоступен"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("[design_mock/token, design_mock/api_url]")));
    // Startup goes on without the settings: a link set afterwards ends without a request.
    runToEnd(service<ToolsFigma>().setFigmaUrl(link(QStringLiteral("FILE"))));
    EXPECT_TRUE(api.calls.isEmpty());
}
