/*
 * Downloads through OrvelTools::loadFile from a local HTTP server and writes through
 * OrvelTools::saveFile into a temporary directory. SetUp registers one route that answers with
 * bytes and one that answers 404. The download tests go through load(), which turns the outcome
 * into a pair, so each can check the bytes or the error without a try block of its own.
 */
#include <optional>

#include <QFile>
#include <QNetworkAccessManager>

#include "app/libs/orvel_core/tools/orvel_tools.h"
#include "support/loopback_http_server.h"
#include "support/run_to_end.h"
#include "support/test_registry.h"
#include "support/utils/app_builder_exception.h"

namespace {

class LoadFileTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        http.server().route("/fonts/ok.txt", [] { return QByteArray("hello font"); });
        http.server().route("/fonts/missing.ttf", [] {
            return QHttpServerResponse(QByteArray("nope"),
                                       QHttpServerResponse::StatusCode::NotFound);
        });
    }

    // Runs loadFile to the end; the bytes, or the AppBuilderException it threw.
    std::pair<std::optional<QByteArray>, std::optional<AppBuilderException>>
    load(const QString &base, const QString &link)
    {
        // A throw skips the assignment to bytes, so at most one half of the pair is filled. Any
        // other exception type leaves load() and fails the test.
        std::optional<QByteArray> bytes;
        std::optional<AppBuilderException> error;
        try {
            bytes = runToEnd(OrvelTools::loadFile(service<QNetworkAccessManager>(), base, link));
        } catch (const AppBuilderException &e) {
            error = e;
        }
        return {bytes, error};
    }

    LoopbackHttpServer http;
};

} // namespace

TEST_F(LoadFileTest, RelativeLinkIsFetchedFromTheBase)
{
    auto [bytes, error] = load(http.url("/"), "fonts/ok.txt");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, "hello font");
}

TEST_F(LoadFileTest, StatusAbove399FailsWithUrlAndStatus)
{
    auto [bytes, error] = load(http.url("/"), "fonts/missing.ttf");
    ASSERT_TRUE(error.has_value());
    const QString url = http.url("/fonts/missing.ttf");
    EXPECT_EQ(error->message(),
              "CAN NOT LOAD FILE WITH URL[" + url + "]. PLEASE CHECK URL GETTING");
    // Only the start is compared, so the wording after the status code is free to change.
    EXPECT_TRUE(error->error().startsWith(url + " - 404")) << qPrintable(error->error());
}

TEST_F(LoadFileTest, UnreachableHostFailsWithTheSameMessage)
{
    QString deadBase;
    {
        // The server lives only inside this block. Its URL is kept in deadBase and used after the
        // server is destroyed, which gives a well-formed address that no longer answers.
        LoopbackHttpServer gone;
        deadBase = gone.url("/");
    }
    auto [bytes, error] = load(deadBase, "x.bin");
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->message().startsWith("CAN NOT LOAD FILE WITH URL[" + deadBase + "x.bin]"));
}

TEST(SaveFile, WritesTheBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("font.ttf");
    EXPECT_EQ(OrvelTools::saveFile("abc", path), path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "abc");
}
