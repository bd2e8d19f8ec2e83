/*
 * Answers with the device name from the storage or, failing that, from one lookup shared by
 * concurrent callers. init() reads the stored name; getDeviceName() starts fetch() only when
 * neither a name nor a pending lookup exists.
 */
#include "service_device.h"

#include <QPromise>
#include <qcoro/qcorofuture.h>

#include "support/libs/logger/logger_extension.h"
#include "support/tools/tools_storage.h"
#include "support/utils/launch.h"

QCoro::Task<std::optional<QString>> ServiceDevice::platformLookup()
{
    co_return std::nullopt;
}

ServiceDevice::ServiceDevice(ToolsStorage &storage, Lookup lookup)
    : m_storage(storage)
    , m_lookup(std::move(lookup))
{}

void ServiceDevice::init()
{
    m_deviceName = m_storage.getStringNullable(keyDeviceName);
    logI(QStringLiteral("Вызван ") + m_deviceName.value_or(QStringLiteral("null")));
}

QCoro::Task<QString> ServiceDevice::getDeviceName()
{
    // A copy: QCoro moves a co_returned non-const lvalue out, which would empty the member.
    if (m_deviceName)
        co_return QString(*m_deviceName);
    QFuture<QString> future;
    if (m_pendingFetch) {
        future = *m_pendingFetch;
    } else {
        auto promise = std::make_shared<QPromise<QString>>();
        promise->start();
        future = promise->future();
        // Set before the launch: fetch() may finish within it and reset the member, and a later
        // assignment would bring the finished future back.
        m_pendingFetch = future;
        launch(fetch(std::move(promise)));
    }
    co_return co_await future;
}

QCoro::Task<> ServiceDevice::fetch(std::shared_ptr<QPromise<QString>> promise)
{
    QString name;
    try {
        const std::optional<QString> found = co_await m_lookup();
        // "No name" is kept as an empty string, so the platform is not asked again; after an
        // exception the member stays unset.
        m_deviceName = found.value_or(QString());
        name = *m_deviceName;
    } catch (const std::exception &e) {
        // Not kept: the next caller asks again.
        logE(QStringLiteral("Имя устройства не получено"), e);
    }
    // Cleared before the waiting callers are resumed; after a failure they receive "".
    m_pendingFetch.reset();
    promise->addResult(name);
    promise->finish();
}
