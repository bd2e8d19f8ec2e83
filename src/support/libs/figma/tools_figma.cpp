/*
 * Keeps the mock-up's state (link, loading flag, picture bytes, error text) and fills it through
 * two HTTP requests. setFigmaUrl() resets that state, posts an event, awaits loadFromUrl() and
 * posts again with the outcome. loadFromUrl() takes the file key and node id out of the link, asks
 * the images endpoint for a picture address, then downloads and checks that picture. init() has to
 * supply the token and host before a fetch can succeed. A generation counter shared by overlapping
 * setFigmaUrl() calls decides which one may write its result.
 */
#include "tools_figma.h"

#include <nlohmann/json.hpp>

#include <QStringDecoder>
#include <QUrlQuery>

#include "event_figma_update.h"
#include "figma_load_error.h"
#include "support/json/json_parser.h"
#include "support/libs/images/image_decoder.h"
#include "support/libs/logger/logger_extension.h"
#include "support/libs/rest/http_client_builder.h"
#include "support/libs/rest/http_log_text.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_storage.h"

namespace {

// "images" -> node id of the endpoint's answer. Only a web address is fetched: an answer must
// not make the screen read a local file.
std::optional<QUrl> imageUrlOf(const QByteArray &body, const QString &nodeId)
{
    // tryParse gives a result that tests false for a body that is no JSON, so a broken answer ends
    // as "no address" and not as a parser exception.
    const auto json = JsonParser::tryParse(std::string_view(body.constData(), body.size()));
    // The order matters: is_object() comes before contains() and the lookup, because indexing a
    // const JSON value of another type or a missing key is not allowed.
    if (!json || !json->is_object() || !json->contains("images") || !(*json)["images"].is_object())
        return std::nullopt;
    const auto &images = (*json)["images"];
    // The key has to be the id in its colon form, as it was sent in the query. An entry that is
    // null, as in {"images":{"1:2":null}}, fails is_string() and counts as no address.
    const auto entry = images.find(nodeId.toStdString());
    if (entry == images.end() || !entry->is_string())
        return std::nullopt;
    const QUrl url(QString::fromStdString(entry->get<std::string>()), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return url;
}

// What staff read in the overlay's panel: the error, and for an error status what the server
// said about it ("Invalid token").
QString loadErrorText(const std::exception &error)
{
    QString text = QString::fromUtf8(error.what());
    // Only HttpFailure can carry a server's answer, and it carries none after a time-out or a lost
    // connection, so response() is tested before its body is read.
    if (const auto *failure = dynamic_cast<const HttpFailure *>(&error)) {
        if (failure->response() && !failure->response()->body.isEmpty())
            text += QLatin1Char(' ') + HttpLogText::responseBody(failure->response()->body);
    }
    return text;
}

} // namespace

ToolsFigma::ToolsFigma(ToolsStorage &storage, ToolsEventBus &events, QNetworkAccessManager &network)
    : ToolsFigma(storage, events, network, Limits{})
{}

ToolsFigma::ToolsFigma(ToolsStorage &storage, ToolsEventBus &events, QNetworkAccessManager &network,
                       Limits limits)
    : m_storage(storage)
    , m_events(events)
    , m_network(network)
    , m_limits(limits)
{}

std::shared_ptr<HttpClient> ToolsFigma::newClient(qint64 maxBytes) const
{
    // One client per request, because the size cap is set on the client and the two requests
    // differ: by default 1 MiB for the JSON and 32 MiB for the picture. The deadline applies to
    // each request separately.
    auto client = HttpClientBuilder::instanceHttpClient(m_network, {}, {});
    client->setMaxResponseBytes(maxBytes);
    client->setDeadline(m_limits.deadline);
    return client;
}

void ToolsFigma::init(QString token, QUrl apiHost)
{
    m_figmaToken = std::move(token);
    m_apiHost = std::move(apiHost);
}

bool ToolsFigma::isFigmaEnabled()
{
    return m_storage.getBool(kEnabledKey);
}

void ToolsFigma::setFigmaEnabled(bool value)
{
    m_storage.putBool(kEnabledKey, value);
}

QString ToolsFigma::getFigmaUrl()
{
    return m_storage.getString(kUrlKey);
}

QCoro::Task<QByteArray> ToolsFigma::setFigmaUrl(QString url)
{
    // Stored before the fetch, so the link is kept even when its picture fails to load.
    m_storage.putString(kUrlKey, url);
    // Tells overlapping calls apart. If link A takes number 1 and link B takes 2 while A still
    // waits, A resumes with 1 != 2 and leaves B's state alone.
    const quint64 generation = ++m_generation;
    m_figmaUrl = url;
    m_isLoading = true;
    m_imageBytes.clear();
    m_loadError.reset();
    // Posted after the whole state is reset, so that a listener reading it finds the loading flag
    // set and neither the old picture nor the old error.
    m_events.post(EventFigmaUpdate());

    // Holds the error text past the catch block; an empty optional means success. The caller gets
    // no exception from a failed fetch, only empty bytes and loadError().
    std::optional<QString> failure;
    QByteArray bytes;
    try {
        bytes = co_await loadFromUrl(url);
    } catch (const std::exception &error) {
        logE(QStringLiteral("Error"), error);
        failure = loadErrorText(error);
    }
    // A newer link is loading or loaded: this answer would show an older frame.
    if (generation != m_generation)
        co_return QByteArray(m_imageBytes);
    // From here on this is still the latest link. Flag, bytes and error change together before the
    // second event, and a success clears the error because failure is then empty.
    m_isLoading = false;
    m_imageBytes = failure ? QByteArray() : bytes;
    m_loadError = failure;
    m_events.post(EventFigmaUpdate());
    // A copy: QCoro moves from a non-const lvalue handed to co_return, and that would empty
    // the member.
    co_return QByteArray(m_imageBytes);
}

QCoro::Task<QByteArray> ToolsFigma::loadFromUrl(QString url)
{
    // The token, the host and the link are checked before a request is built, so each of these
    // failures sends nothing.
    if (m_figmaToken.isEmpty())
        throw FigmaLoadError(
            QStringLiteral("figmaToken is Empty. Please call ToolsFigma.init with figmaToken."));
    if (m_apiHost.isEmpty())
        throw FigmaLoadError(QStringLiteral("Error: API host is not set"));
    const std::optional<FrameRef> frame = extractFileKeyAndNodeId(url);
    if (!frame)
        throw FigmaLoadError(QStringLiteral("Error: not extracted"));
    // Links write the node id with a dash and the API with a colon: "12-34" becomes "12:34". The
    // same string goes into the query and is the key looked up in the answer.
    const QString nodeId = QString(frame->nodeId).replace(QLatin1Char('-'), QLatin1Char(':'));

    HttpRequestOptions request;
    request.uri = imagesEndpoint(*frame, nodeId);
    request.setHeader(kTokenHeader, m_figmaToken);
    const auto apiClient = newClient(m_limits.maxAnswerBytes);
    const HttpResponse answer = co_await apiClient->send(std::move(request));
    if (answer.statusCode != 200)
        throw FigmaLoadError(QStringLiteral("Error: UNKNOWN"));
    const std::optional<QUrl> imageUrl = imageUrlOf(answer.body, nodeId);
    if (!imageUrl)
        throw FigmaLoadError(QStringLiteral("Error: imageUrl == null"));

    // Fresh options, so the token header set for the API host does not travel to the address named
    // in the answer.
    HttpRequestOptions imageRequest;
    imageRequest.uri = *imageUrl;
    const auto imageClient = newClient(m_limits.maxImageBytes);
    // After the try block exactly one of these two is set: image for a returned answer, refused
    // for a failure that holds the server's response.
    std::optional<HttpResponse> image;
    std::optional<HttpFailure> refused;
    try {
        image = co_await imageClient->send(std::move(imageRequest));
    } catch (const HttpFailure &failure) {
        // No answer at all (time-out, connection) is the client's failure; an answer is read.
        if (!failure.response())
            throw;
        refused = failure;
    }
    const HttpResponse &imageAnswer = image ? *image : *refused->response();
    if (imageAnswer.statusCode != 200) {
        // The error body may be in any encoding; this decoder puts replacement characters in place
        // of invalid UTF-8 and does not fail.
        QStringDecoder lenient(QStringDecoder::Utf8);
        throw FigmaLoadError(QStringLiteral("Error: ") + QString(lenient(imageAnswer.body)));
    }
    // Only a picture the screen can draw within its memory bounds counts as a mock.
    ImageDecoder().decode(imageAnswer.body);
    // The decoded image was dropped; the caller gets the bytes as downloaded.
    co_return imageAnswer.body;
}

std::optional<ToolsFigma::FrameRef> ToolsFigma::extractFileKeyAndNodeId(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return std::nullopt;
    // A path such as "/file/KEY/Name" splits into "", "file", "KEY", "Name". Dropping the empty
    // first part puts the key at index 1.
    QStringList segments = parsed.path(QUrl::FullyDecoded).split(QLatin1Char('/'));
    if (!segments.isEmpty() && segments.first().isEmpty())
        segments.removeFirst();
    const QUrlQuery query(parsed);
    // queryItemValue() returns an empty string for an absent item, so a missing and an empty
    // node-id are refused alike.
    const QString nodeId = query.queryItemValue(QStringLiteral("node-id"), QUrl::FullyDecoded);
    if (segments.size() < 2 || segments.at(1).isEmpty() || nodeId.isEmpty())
        return std::nullopt;
    return FrameRef{segments.at(1), nodeId};
}

QUrl ToolsFigma::imagesEndpoint(const FrameRef &frame, const QString &nodeId) const
{
    QUrl endpoint = m_apiHost;
    QString base = endpoint.path(QUrl::FullyEncoded);
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The key is percent-encoded, so a slash inside it becomes %2F and cannot add a path segment.
    endpoint.setPath(base + QStringLiteral("/v1/images/") +
                         QString::fromLatin1(QUrl::toPercentEncoding(frame.fileKey)),
                     QUrl::StrictMode);
    // Encoding everything reserved except the colon keeps an "&" in the node id from starting
    // another query parameter.
    endpoint.setQuery(QStringLiteral("ids=") +
                          QString::fromLatin1(QUrl::toPercentEncoding(nodeId, ":")) +
                          QStringLiteral("&format=png"),
                      QUrl::StrictMode);
    return endpoint;
}
