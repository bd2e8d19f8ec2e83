#pragma once

#include <coroutine>
#include <deque>

// Lets coroutines on the UI thread take turns: one holder at a time, the others resume in
// arrival order once it unlocks.
class AsyncMutex
{
public:
    class LockAwaiter
    {
    public:
        explicit LockAwaiter(AsyncMutex &mutex)
            : m_mutex(mutex)
        {}
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        void await_resume() const noexcept {}

    private:
        AsyncMutex &m_mutex;
    };

    // Unlocks when it goes out of scope.
    class Guard
    {
    public:
        explicit Guard(AsyncMutex &mutex)
            : m_mutex(&mutex)
        {}
        Guard(Guard &&other) noexcept
            : m_mutex(other.m_mutex)
        {
            other.m_mutex = nullptr;
        }
        Guard(const Guard &) = delete;
        ~Guard()
        {
            if (m_mutex)
                m_mutex->unlock();
        }

    private:
        AsyncMutex *m_mutex;
    };

    LockAwaiter lock() { return LockAwaiter(*this); }
    void unlock();
    bool isLocked() const { return m_locked; }

private:
    bool m_locked = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};
