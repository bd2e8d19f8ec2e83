#pragma once

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QString>

// The pictures a terminal's context points at, served on 127.0.0.1: greeting pictures for the
// idle screen, a client's picture, promotion and dish photos, and one "photo" that is an HTML
// page, so the demo also shows how the screen drops a broken picture. All are drawn at start.
class SimFaults;

class SimImageServer
{
public:
    // The placeholder a scenario writes in front of a picture's name: "{images}/greeting1.png".
    static inline const QString kPlaceholder = QStringLiteral("{images}");

    // `faults`, when given, may make some requests fail with 500.
    explicit SimImageServer(const SimFaults *faults = nullptr);

    // Listens on 127.0.0.1 (port 0: any free one); false when it cannot.
    bool listen(quint16 port = 0);
    // "http://127.0.0.1:<port>/images".
    QString baseUrl() const;
    // `text` with every placeholder replaced by the base URL.
    QByteArray resolve(const QByteArray &text) const;

    QStringList names() const { return m_pictures.keys(); }
    int requestCount() const { return m_requests; }
    int failedCount() const { return m_failed; }

private:
    struct Picture
    {
        QByteArray mimeType;
        QByteArray bytes;
    };

    const SimFaults *m_faults;
    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, Picture> m_pictures;
    int m_requests = 0;
    int m_failed = 0;
};
