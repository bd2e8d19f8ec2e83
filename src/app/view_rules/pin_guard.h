#pragma once

#include <chrono>

#include <QDateTime>
#include <QString>

class ToolsStorage;

// Bounds guessing the staff PIN, which a keyboard-emulating gadget could otherwise run through
// in minutes: after five wrong PINs in a row the dialog refuses input for 30 s, twice as long
// after every further wrong PIN, up to 15 minutes. The count and the end of the wait are stored,
// so a restart does not start afresh; a right PIN does.
class PinGuard
{
public:
    static constexpr int kFreeAttempts = 5;
    static constexpr std::chrono::seconds kFirstWait{30};
    static constexpr std::chrono::seconds kLongestWait{15 * 60};
    static inline const QString keyWrongInARow = QStringLiteral("PinGuard.wrongInARow");
    static inline const QString keyRefusedUntil = QStringLiteral("PinGuard.refusedUntil");

    explicit PinGuard(ToolsStorage &storage);

    // The wait that follows the `wrongInARow`-th wrong PIN in a row; none before the fifth.
    static std::chrono::seconds waitAfter(int wrongInARow);

    int wrongInARow() const;
    // What is left of the wait at `now`; zero while input is taken.
    std::chrono::seconds waitLeft(const QDateTime &now) const;
    // A wrong PIN typed at `now`.
    void onWrong(const QDateTime &now);
    void onRight();

private:
    ToolsStorage &m_storage;
};
