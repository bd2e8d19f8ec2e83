/*
 * Keeps the count of wrong PINs and the end of the wait in storage alone, so each query reads what
 * was last stored. onWrong() raises the count and derives the wait from it, waitLeft() compares
 * the stored end with the caller's clock, and onRight() drops both.
 */
#include "pin_guard.h"

#include <algorithm>

#include "support/tools/tools_storage.h"

PinGuard::PinGuard(ToolsStorage &storage)
    : m_storage(storage)
{}

std::chrono::seconds PinGuard::waitAfter(int wrongInARow)
{
    if (wrongInARow < kFreeAttempts)
        return std::chrono::seconds::zero();
    // Doubling stops long before the shift could overflow.
    const int doublings = std::min(wrongInARow - kFreeAttempts, 16);
    // The 5th wrong PIN gives 30 s, the 6th 60 s, the 9th 480 s; the 10th would give 960 s and is
    // cut to 900 s.
    return std::min<std::chrono::seconds>(kFirstWait * (1 << doublings), kLongestWait);
}

int PinGuard::wrongInARow() const
{
    bool isNumber = false;
    const int count =
        m_storage.getStringNullable(keyWrongInARow).value_or(QString()).toInt(&isNumber);
    // Missing, non-numeric or negative text counts as no wrong PINs.
    return isNumber ? std::max(count, 0) : 0;
}

std::chrono::seconds PinGuard::waitLeft(const QDateTime &now) const
{
    const QDateTime until = QDateTime::fromString(
        m_storage.getStringNullable(keyRefusedUntil).value_or(QString()), Qt::ISODateWithMs);
    // A missing or unreadable time parses as invalid and means no wait.
    if (!until.isValid() || until <= now)
        return std::chrono::seconds::zero();
    // Rounded up: "0 s left" while input is still refused would read as a fault.
    const qint64 leftMs = now.msecsTo(until);
    return std::chrono::seconds((leftMs + 999) / 1000);
}

void PinGuard::onWrong(const QDateTime &now)
{
    const int count = wrongInARow() + 1;
    // Stored even when no wait follows, since the next wrong PIN builds on it.
    m_storage.putString(keyWrongInARow, QString::number(count));
    const std::chrono::seconds wait = waitAfter(count);
    if (wait > std::chrono::seconds::zero())
        m_storage.putString(keyRefusedUntil,
                            now.addSecs(wait.count()).toUTC().toString(Qt::ISODateWithMs));
}

void PinGuard::onRight()
{
    m_storage.remove(keyWrongInARow);
    m_storage.remove(keyRefusedUntil);
}
