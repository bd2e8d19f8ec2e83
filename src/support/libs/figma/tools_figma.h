#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

class HttpClient;
class QNetworkAccessManager;
class ToolsEventBus;
class ToolsStorage;

// The designers' mock-up for pixel checks: the frame link staff typed, the frame's picture
// fetched as PNG through the design tool's images API, and the overlay switch. The picture is
// held as its bytes only; the overlay decodes it while it shows it.
class ToolsFigma
{
public:
    struct Limits
    {
        // Each request as a whole, however steadily its bytes trickle in; tests shrink it.
        std::chrono::milliseconds deadline = std::chrono::seconds(30);
        // The images endpoint answers a few hundred bytes of JSON.
        qint64 maxAnswerBytes = 1024 * 1024;
        qint64 maxImageBytes = 32LL * 1024 * 1024;
    };

    // What a frame link names: the design file and the frame (node) in it.
    struct FrameRef
    {
        QString fileKey;
        QString nodeId;
    };

    static inline const QString kEnabledKey = QStringLiteral("ToolsFigma.figmaEnabledKey");
    static inline const QString kUrlKey = QStringLiteral("ToolsFigma.figmaUrlKey");
    static inline const QString kTokenHeader = QStringLiteral("X-Figma-Token");

    ToolsFigma(ToolsStorage &storage, ToolsEventBus &events, QNetworkAccessManager &network);
    ToolsFigma(ToolsStorage &storage, ToolsEventBus &events, QNetworkAccessManager &network,
               Limits limits);

    // The personal access token and the API host ("https://host") of the installation; without
    // either, every fetch fails with its text and sends nothing.
    void init(QString token, QUrl apiHost);

    bool isFigmaEnabled();
    void setFigmaEnabled(bool value);
    // The link last typed, kept across restarts; its picture is not.
    QString getFigmaUrl();
    // Stores the link and fetches its picture. Only the fetch of the latest link changes the
    // state; the result is the picture held afterwards (empty while a newer link loads or after
    // a failure).
    QCoro::Task<QByteArray> setFigmaUrl(QString url);
    // The fetch itself: the frame's PNG, or FigmaLoadError, HttpFailure or ImageDecodeError.
    QCoro::Task<QByteArray> loadFromUrl(QString url);

    // The file key (the second path segment, after "file" or "design") and the "node-id"
    // query value of a frame link; nothing when the link does not parse or either is missing.
    static std::optional<FrameRef> extractFileKeyAndNodeId(const QString &url);

    QString figmaUrl() const { return m_figmaUrl; }
    bool isLoading() const { return m_isLoading; }
    QByteArray imageBytes() const { return m_imageBytes; }
    // The text of the last failed fetch's error.
    std::optional<QString> loadError() const { return m_loadError; }

private:
    QUrl imagesEndpoint(const FrameRef &frame, const QString &nodeId) const;
    std::shared_ptr<HttpClient> newClient(qint64 maxBytes) const;

    ToolsStorage &m_storage;
    ToolsEventBus &m_events;
    QNetworkAccessManager &m_network;
    Limits m_limits;
    QString m_figmaToken;
    QUrl m_apiHost;
    QString m_figmaUrl;
    bool m_isLoading = false;
    QByteArray m_imageBytes;
    std::optional<QString> m_loadError;
    // Counts the links set; a fetch whose number is no longer the last one is stale.
    quint64 m_generation = 0;
};
