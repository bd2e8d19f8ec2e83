/*
 * Reads, writes and deletes secrets through QtKeychain jobs awaited as coroutines, and turns to an
 * in-memory hash once a job fails for a reason other than a missing entry. Each operation builds a
 * job, waits for it, checks that the store still exists and only then touches members again.
 * Nothing here resets the fallback flag, so later calls stay in memory.
 */
#include "tools_credential_store.h"

#include <memory>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include "support/libs/logger/logger_extension.h"

namespace {

const QString kCredentialStoreTag = QStringLiteral("ToolsCredentialStore");

// Jobs are deleted from the event loop: the coroutine resumes inside the job's own
// `finished` emission, where deleting it directly is not allowed.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};
template <class Job>
using JobPtr = std::unique_ptr<Job, DeleteLater>;

// Runs the job to its end; the job's error tells the outcome.
QCoro::Task<> run(QKeychain::Job &job)
{
    // The caller's JobPtr owns the job and reads its error after the wait, so the job must not
    // delete itself on finishing.
    job.setAutoDelete(false);
    // A plain-text copy in the settings file is exactly what this store exists to avoid.
    job.setInsecureFallback(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
}

// A missing entry is a normal answer of a working store and must not cause the switch to memory.
bool isStoreFailure(QKeychain::Error error)
{
    return error != QKeychain::NoError && error != QKeychain::EntryNotFound;
}

} // namespace

ToolsCredentialStore::ToolsCredentialStore(QString serviceName)
    : m_serviceName(std::move(serviceName))
{}

void ToolsCredentialStore::useFallback(const QString &reason)
{
    if (!m_fallbackActive)
        TaggedLogger::error(kCredentialStoreTag,
                            QStringLiteral("credential store unavailable, secrets are kept "
                                           "in memory for this run [%1]")
                                .arg(reason));
    m_fallbackActive = true;
}

QCoro::Task<std::optional<QString>> ToolsCredentialStore::read(QString key)
{
    if (!m_fallbackActive) {
        JobPtr<QKeychain::ReadPasswordJob> job(new QKeychain::ReadPasswordJob(m_serviceName));
        job->setKey(key);
        // Taken before the wait: on resumption `this` may be gone, while this local copy still
        // lives in the coroutine's frame.
        std::weak_ptr<bool> alive = m_alive;
        co_await run(*job);
        if (alive.expired())
            co_return std::nullopt;
        if (job->error() == QKeychain::NoError)
            co_return job->textData();
        if (job->error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        // A failed read does not end here: it goes on to the lookup in memory, as calls made after
        // the switch do.
        useFallback(job->errorString());
    }
    const auto it = m_memory.constFind(key);
    co_return it == m_memory.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> ToolsCredentialStore::write(QString key, QString value)
{
    if (!m_fallbackActive) {
        JobPtr<QKeychain::WritePasswordJob> job(new QKeychain::WritePasswordJob(m_serviceName));
        job->setKey(key);
        job->setTextData(value);
        std::weak_ptr<bool> alive = m_alive;
        co_await run(*job);
        // Only a store failure goes on, so that the value just refused is kept in memory and a
        // later read in this run finds it.
        if (alive.expired() || !isStoreFailure(job->error()))
            co_return;
        useFallback(job->errorString());
    }
    m_memory.insert(key, value);
}

QCoro::Task<> ToolsCredentialStore::remove(QString key)
{
    m_memory.remove(key);
    if (m_fallbackActive)
        co_return;
    JobPtr<QKeychain::DeletePasswordJob> job(new QKeychain::DeletePasswordJob(m_serviceName));
    job->setKey(key);
    std::weak_ptr<bool> alive = m_alive;
    co_await run(*job);
    if (!alive.expired() && isStoreFailure(job->error()))
        useFallback(job->errorString());
}
