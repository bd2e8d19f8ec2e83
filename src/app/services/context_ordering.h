#pragma once

#include <chrono>
#include <optional>

#include <QDateTime>
#include <QString>

// Keeps the screen contexts of one listener run in creation order: drops a context created too
// far ahead of the local clock or clearly older than the last applied one. A context without a
// creation time is applied and clears the baseline, so the next one is compared with nothing.
class ContextOrdering
{
public:
    // How far a context's creation time may lie ahead of the local clock, and how much older
    // than the last applied one it may be.
    static constexpr std::chrono::seconds kFutureTolerance{300};
    static constexpr std::chrono::seconds kReorderTolerance{10};

    static inline const QString kReasonFuture = QStringLiteral("createdAt_из_будущего");
    static inline const QString kReasonOld = QStringLiteral("старое_сообщение");

    // The reason to drop a context created at `createdAt`, or nothing when it is to be applied;
    // its creation time then becomes the baseline. The context's terminal only names it in the
    // log.
    std::optional<QString> admit(const std::optional<QDateTime> &createdAt, const QDateTime &now,
                                 const std::optional<QString> &contextTerminalId);
    // The same decision for a context stamped by another clock than the broker's contexts (the
    // subscribe's snapshot, stamped by the terminal backend): it never becomes the baseline, so
    // a skew between the two clocks cannot hold the broker's contexts back.
    std::optional<QString> check(const std::optional<QDateTime> &createdAt, const QDateTime &now,
                                 const std::optional<QString> &contextTerminalId);
    void reset() { m_prevCreatedAt.reset(); }

    // The creation time of the last applied context.
    const std::optional<QDateTime> &prevCreatedAt() const { return m_prevCreatedAt; }

private:
    std::optional<QDateTime> m_prevCreatedAt;
};
