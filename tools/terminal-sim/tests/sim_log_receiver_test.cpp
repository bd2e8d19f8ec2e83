/*
 * Drives a real log receiver over loopback HTTP and checks the status it answers, the lines it
 * writes to disk and the lines it hands to its callback. The fixture starts the receiver in a
 * temporary directory, post() sends a push and runs the event loop until the reply is in, and
 * written() reads the file back. Client and receiver share one thread, so nothing is answered
 * unless that loop runs.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include "sim_log_receiver.h"
#include "support/test_registry.h"

namespace {

class SimLogReceiverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Port 0 lets the system pick a free port, so parallel runs do not collide; the returned
        // number is the one post() must use.
        port = receiver.listen(QHostAddress::LocalHost, 0);
        ASSERT_NE(port, 0);
    }

    int post(const QByteArray &authorization, const QByteArray &body)
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2")
                                         .arg(port)
                                         .arg(QString::fromLatin1(SimLogReceiver::kPushPath))));
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("X-Scope-OrgID", "guest-screen");
        request.setRawHeader("Authorization", authorization);
        std::unique_ptr<QNetworkReply> reply(network.post(request, body));
        // A timeout gives 0, which is no HTTP status, so the caller's comparison fails instead of
        // hanging.
        if (!waitFor([&] { return reply->isFinished(); }))
            return 0;
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    QStringList written() const
    {
        QFile file(dir.filePath("received.log"));
        // A missing file counts as no lines, so a refused push passes whether or not the file was
        // created.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QStringList simLog;
    // Must stay below dir and simLog: its initializer calls dir.filePath(), and its callback
    // appends to simLog until the receiver is destroyed.
    SimLogReceiver receiver{{"guest-screen", "sim-log-pass", dir.filePath("received.log"),
                             [this](const QString &line) { simLog.append(line); }}};
    QNetworkAccessManager network;
    quint16 port = 0;
};

const QByteArray kPush = R"({"streams":[{"stream":{"guest_id":"screen-7","context_orderNum":"42"},
    "values":[["1773307629123456000","[ServiceRabbit.onMessage] first"],
              ["1773307629123457000","[ServiceRabbit.onMessage] second"]]}]})";

} // namespace

TEST_F(SimLogReceiverTest, AcceptedPushIsAppendedLineByLineWithItsLabels)
{
    const QByteArray auth = "Basic " + QByteArray("guest-screen:sim-log-pass").toBase64();
    ASSERT_EQ(post(auth, kPush), 204);
    ASSERT_EQ(post(auth, kPush), 204);
    const QStringList lines = written();
    // Two pushes of two values each: the second, identical push is appended, neither merged nor
    // allowed to overwrite the first.
    ASSERT_EQ(lines.size(), 4);
    // Labels keep the order of the push; sorted by name, context_orderNum would come first.
    EXPECT_TRUE(lines[0].endsWith(
        " {guest_id=screen-7, context_orderNum=42} [ServiceRabbit.onMessage] first"));
    EXPECT_TRUE(lines[1].endsWith("] second"));
    // The second space-separated field is the time of day. 1773307629123456000 ns is
    // 1773307629.123456 s, so its last six digits are 123456 in whatever time zone the line is
    // written.
    EXPECT_EQ(lines[0].section(' ', 1, 1).right(6), "123456") << "microseconds kept";
    EXPECT_EQ(receiver.receivedLines(), 4);
}

TEST_F(SimLogReceiverTest, RefusesWrongCredentialsAndMalformedPushesWithoutWriting)
{
    const QByteArray auth = "Basic " + QByteArray("guest-screen:sim-log-pass").toBase64();
    EXPECT_EQ(post("Basic " + QByteArray("guest-screen:wrong").toBase64(), kPush), 401);
    // Well-formed JSON is refused too: here a stream with no labels and no values, next a value
    // that has a timestamp but no text.
    EXPECT_EQ(post(auth, R"({"streams":[{"stream":{},"values":[]}]})"), 400);
    EXPECT_EQ(post(auth, R"({"streams":[{"stream":{"a":"b"},"values":[["1"]]}]})"), 400);
    EXPECT_EQ(post(auth, "not json"), 400);
    EXPECT_TRUE(written().isEmpty());
    EXPECT_FALSE(simLog.join('\n').contains("sim-log-pass"));
}
