#pragma once

#include <QString>

// Where and as whom the broker client connects, and the queue it consumes. The password only
// travels to the broker's login step: nothing prints or logs this struct.
struct AmqpConnectionSettings
{
    QString host;
    quint16 port = 5672;
    QString virtualHost;
    QString user;
    QString password;
    QString queue;
    // Shown by the broker for the connection; see randomConnectionName().
    QString connectionName;
    // TLS, with the broker's certificate verified (chain and host name) against the CA
    // certificates in caFile, or the system's when it is empty. Off: plain TCP.
    bool tls = false;
    QString caFile;

    // 8 characters drawn uniformly from letters and digits, "_", then the component key: tells
    // the screens' connections apart in the broker's view.
    static QString randomConnectionName(const QString &componentKey);
};
