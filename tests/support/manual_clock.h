#pragma once

#include <chrono>
#include <memory>

#include "support/registry/registry.h"
#include "support/utils/clock.h"

// A clock that only moves when the test says so.
class ManualClock : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 3, 5), QTime(14, 0)))
        : m_now(std::move(start))
    {}
    QDateTime now() const override { return m_now; }
    void advance(std::chrono::milliseconds by) { m_now = m_now.addMSecs(by.count()); }
    void set(QDateTime now) { m_now = std::move(now); }

    // Replaces the registry's clock with a manual one and returns it.
    static ManualClock &install()
    {
        auto clock = std::make_shared<ManualClock>();
        Registry::current().unregister<Clock>();
        Registry::current().registerSingleton<Clock>(clock);
        return *clock;
    }

private:
    QDateTime m_now;
};
