#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QString>
#include <qcoro/qcorotask.h>

// Secrets (tokens, passwords, the configuration backend's secret) live in the operating
// system's credential store, never in the plain settings. Where no credential store answers
// (a headless machine without a secret service), they are kept in memory for this run only:
// nothing is ever written in the clear, and the loss is logged once.
class ToolsCredentialStore
{
public:
    explicit ToolsCredentialStore(QString serviceName = QStringLiteral("guest-screen"));
    virtual ~ToolsCredentialStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key);
    virtual QCoro::Task<> write(QString key, QString value);
    virtual QCoro::Task<> remove(QString key);

    bool isFallbackActive() const { return m_fallbackActive; }

protected:
    // Switches to the in-memory store after the credential store failed.
    void useFallback(const QString &reason);

    QString m_serviceName;
    bool m_fallbackActive = false;
    QHash<QString, QString> m_memory;
    // Lets a job that finishes after this store is gone end without touching it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
