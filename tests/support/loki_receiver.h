#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include <QByteArray>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QList>
#include <QPair>
#include <QString>

// A log store on 127.0.0.1 speaking the JSON form of the Loki push API: it checks each push the
// way the store does (400 for a malformed one), records it and answers as the test says. It can
// go down (connections refused) and come back on the same port, and hold pushes unanswered.
class LokiReceiver
{
public:
    static constexpr auto kPushPath = "/loki/api/v1/push/mobile";

    struct Push
    {
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        nlohmann::ordered_json json;
        // The [nanoseconds, message] pairs of the one stream, in order.
        QList<QPair<QString, QString>> values() const;
        QStringList messages() const;
        // Values of the named headers in the order they arrived.
        QList<QPair<QByteArray, QByteArray>> headersNamed(const QList<QByteArray> &names) const;
    };

    LokiReceiver();
    ~LokiReceiver();

    // Scheme, host and port: what the deployment setting holds.
    QString url() const;

    // Every later push that reads is answered so.
    void answerWith(int status, QByteArray body = {});
    // Pushes are recorded but left unanswered until release().
    void hold(bool held) { m_hold = held; }
    // Answers the held pushes with the current answer.
    void release();
    int heldCount() const { return int(m_held.size()); }

    void goDown();
    void comeBack();

    const QList<Push> &pushes() const { return m_pushes; }
    // Pushes that got a 2xx answer (held ones count once released).
    QList<Push> acceptedPushes() const;

private:
    void listen();
    void answer(QHttpServerResponder &responder, const Push &push);

    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    int m_status = 204;
    QByteArray m_body;
    bool m_hold = false;
    std::vector<std::pair<std::unique_ptr<QHttpServerResponder>, Push>> m_held;
    QList<Push> m_pushes;
    QList<Push> m_accepted;
};
