#pragma once

#include <deque>
#include <exception>

#include <QObject>
#include <QUrl>

#include "error_event.h"

class QNetworkAccessManager;

// Sends error events to a self-hosted error tracker (DSN + envelope protocol) in the
// background. Without a DSN it is off and costs nothing; a dead tracker costs a bounded queue.
class ErrorReporter : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxPendingEvents = 20;
    static constexpr int kMaxBreadcrumbs = 50;
    static constexpr auto kMechanismHttpClient = "HttpClientIntegration";

    explicit ErrorReporter(QNetworkAccessManager &network);

    // Parses the DSN; an empty or malformed one leaves reporting off with one log line.
    void start(const QString &dsn, const QString &release);
    bool isEnabled() const { return m_endpoint.isValid(); }
    QUrl endpoint() const { return m_endpoint; }

    void captureException(const std::exception &error, const QString &stackTrace = {});
    void captureEvent(ErrorEvent event);
    void addBreadcrumb(Breadcrumb breadcrumb);
    void addNavigationBreadcrumb(const QString &from, const QString &to);

    int pendingCount() const { return int(m_pending.size()); }
    int droppedCount() const { return m_dropped; }

Q_SIGNALS:
    // An error event reached the reporter (whether or not reporting is on).
    void captured(const QString &exceptionType, const QString &message);
    // For tests and diagnostics: an envelope left, or failed to leave.
    void envelopeSent(bool ok);

private:
    QByteArray envelope(const ErrorEvent &event) const;
    void sendNext();

    QNetworkAccessManager &m_network;
    QUrl m_endpoint;
    QString m_publicKey;
    QString m_dsn;
    QString m_release;
    std::deque<Breadcrumb> m_breadcrumbs;
    std::deque<QByteArray> m_pending;
    bool m_sending = false;
    int m_dropped = 0;
};
