#pragma once

#include <functional>
#include <optional>

#include <QFuture>
#include <QString>
#include <qcoro/qcorotask.h>

class ToolsStorage;

// The device name reported to the terminal backend: set by the installation under its storage
// key, otherwise asked of the platform once.
class ServiceDevice
{
public:
    static inline const QString keyDeviceName = QStringLiteral("ServiceDevice.keyDeviceName");

    // Asks the platform for the device's name; absent when it has none.
    using Lookup = std::function<QCoro::Task<std::optional<QString>>()>;

    // The desktop platform has no device name of its own to offer.
    static QCoro::Task<std::optional<QString>> platformLookup();

    explicit ServiceDevice(ToolsStorage &storage, Lookup lookup = platformLookup);

    void init();
    // The stored or looked-up name, "" when there is none. Callers that arrive while a lookup
    // runs share it.
    QCoro::Task<QString> getDeviceName();

    const std::optional<QString> &deviceName() const { return m_deviceName; }

private:
    QCoro::Task<> fetch(std::shared_ptr<QPromise<QString>> promise);

    ToolsStorage &m_storage;
    Lookup m_lookup;
    std::optional<QString> m_deviceName;
    std::optional<QFuture<QString>> m_pendingFetch;
};
