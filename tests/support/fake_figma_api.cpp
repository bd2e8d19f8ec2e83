/*
 * Plays an image export in two steps: /v1/images/<key> answers JSON with an address on this same
 * server, and /render/<name> answers what lies behind it. The file key alone selects the outcome,
 * so a test picks a success or a kind of failure by the link it uses. Calls, the render count and
 * unanswered requests are kept in the object, to which both routes hold a pointer.
 */
#include "fake_figma_api.h"

#include <nlohmann/json.hpp>

#include <QColor>
#include <QSize>
#include <QUrlQuery>

#include "test_images.h"

namespace {

using Status = QHttpServerResponder::StatusCode;

void json(QHttpServerResponder &responder, const nlohmann::ordered_json &body,
          Status status = Status::Ok)
{
    responder.write(QByteArray::fromStdString(body.dump()), "application/json", status);
}

} // namespace

// The two pictures share a size and differ in colour, so a test can tell which one arrived.
FakeFigmaApi::FakeFigmaApi()
    : framePng(TestImages::png(QSize(192, 108), QColor(0x20, 0x60, 0xc0)))
    , otherPng(TestImages::png(QSize(192, 108), QColor(0xc0, 0x20, 0x20)))
{
    m_http.server().route(QStringLiteral("/v1/images/<arg>"),
                          [this](const QString &fileKey, const QHttpServerRequest &request,
                                 QHttpServerResponder &&responder) {
                              answerImages(fileKey, request, std::move(responder));
                          });
    m_http.server().route(
        QStringLiteral("/render/<arg>"),
        [this](const QString &name, const QHttpServerRequest &, QHttpServerResponder &&responder) {
            answerRender(name, std::move(responder));
        });
}

QString FakeFigmaApi::link(const QString &fileKey, const QString &nodeId)
{
    // Both values go in with one arg() call, so a percent sign in the first, as in "a%2b", is not
    // taken for a placeholder.
    return QStringLiteral("https://www.figma.com/design/%1/Guest-screen?node-id=%2&m=dev")
        .arg(fileKey, nodeId);
}

void FakeFigmaApi::answerImages(const QString &fileKey, const QHttpServerRequest &request,
                                QHttpServerResponder &&responder)
{
    const QUrlQuery query(request.url());
    // The id is decoded because it becomes the key in the answer: "1%3A2" in the request has to
    // come back as "1:2".
    const QString ids = query.queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded);
    // Recorded before the token is checked, so refused calls are counted as well.
    calls.append({fileKey, ids, query.queryItemValue(QStringLiteral("format")),
                  QString::fromUtf8(request.value("X-Figma-Token"))});
    if (calls.last().token != kToken)
        return json(responder, {{"status", 403}, {"err", "Invalid token"}}, Status::Forbidden);
    const std::string node = ids.toStdString();
    const auto frameAt = [&](const QString &path) {
        return nlohmann::ordered_json{{"err", nullptr},
                                      {"images", {{node, url(path).toStdString()}}}};
    };
    if (fileKey == QLatin1String("FILE"))
        return json(responder, frameAt(QStringLiteral("/render/frame.png")));
    if (fileKey == QLatin1String("OTHER"))
        return json(responder, frameAt(QStringLiteral("/render/other.png")));
    // This step succeeds; answerRender() has no case for hang.png and holds that request, so the
    // wait happens at the download.
    if (fileKey == QLatin1String("SLOW"))
        return json(responder, frameAt(QStringLiteral("/render/hang.png")));
    // The download succeeds with status 200 but delivers HTML instead of a picture.
    if (fileKey == QLatin1String("PAGE"))
        return json(responder, frameAt(QStringLiteral("/render/page.html")));
    if (fileKey == QLatin1String("GONE"))
        return json(responder, frameAt(QStringLiteral("/render/gone.png")));
    // The next two cases differ in form: here the node is absent from the images, while NULLURL
    // lists it with a null address.
    if (fileKey == QLatin1String("NOFRAME"))
        return json(responder, {{"err", nullptr}, {"images", nlohmann::ordered_json::object()}});
    if (fileKey == QLatin1String("NULLURL"))
        return json(responder, {{"err", nullptr}, {"images", {{node, nullptr}}}});
    if (fileKey == QLatin1String("LOCAL"))
        return json(responder, {{"images", {{node, "file:///etc/passwd"}}}});
    // The body is the same as for FILE; only the status, 202 instead of 200, differs.
    if (fileKey == QLatin1String("ACCEPTED"))
        return json(responder, frameAt(QStringLiteral("/render/frame.png")), Status::Accepted);
    if (fileKey == QLatin1String("HELD")) {
        // The responder is kept without being written to, so the client gets no answer. It has
        // been moved from, hence the return before the 404 below.
        held.push_back(std::make_shared<QHttpServerResponder>(std::move(responder)));
        return;
    }
    json(responder, {{"status", 404}, {"err", "Not found"}}, Status::NotFound);
}

void FakeFigmaApi::answerRender(const QString &name, QHttpServerResponder &&responder)
{
    // Counts every request, including those refused or held.
    ++renders;
    if (name == QLatin1String("frame.png"))
        return responder.write(framePng, "image/png");
    if (name == QLatin1String("other.png"))
        return responder.write(otherPng, "image/png");
    if (name == QLatin1String("page.html"))
        return responder.write("<html><body>Sign in</body></html>", "text/html");
    if (name == QLatin1String("gone.png"))
        return responder.write("<Error>AccessDenied</Error>", "application/xml", Status::Forbidden);
    // Any other name, hang.png among them, is left unanswered.
    held.push_back(std::make_shared<QHttpServerResponder>(std::move(responder)));
}
