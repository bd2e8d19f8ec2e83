#include "async_mutex.h"

#include <QCoreApplication>
#include <QMetaObject>

bool AsyncMutex::LockAwaiter::await_ready() noexcept
{
    if (m_mutex.m_locked)
        return false;
    m_mutex.m_locked = true;
    return true;
}

void AsyncMutex::LockAwaiter::await_suspend(std::coroutine_handle<> waiter)
{
    m_mutex.m_waiters.push_back(waiter);
}

void AsyncMutex::unlock()
{
    if (m_waiters.empty()) {
        m_locked = false;
        return;
    }
    // The lock passes straight to the next waiter; it resumes from the event loop so that
    // the unlocking coroutine finishes first and stacks stay shallow.
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}
