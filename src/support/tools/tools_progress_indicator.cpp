/*
 * Keeps a list of open requests and shows one overlay while the list is not empty. Changes to the
 * list or to the host's readiness end in updateState(), which alone sets the shown flag.
 */
#include "tools_progress_indicator.h"

#include <QPointer>
#include <qcoro/qcorotimer.h>

ToolsProgressIndicator::ToolsProgressIndicator(std::chrono::milliseconds hideDelay)
    : m_hideDelay(hideDelay)
{}

ToolsProgressIndicator::Key ToolsProgressIndicator::show(bool isCancelable,
                                                         std::function<void()> onCancel)
{
    const Key key = m_nextKey++;
    m_requests.push_back(DialogParams{std::move(onCancel), isCancelable, key});
    updateState();
    return key;
}

QCoro::Task<> ToolsProgressIndicator::hide(Key key)
{
    QPointer<ToolsProgressIndicator> self(this);
    co_await QCoro::sleepFor(m_hideDelay);
    if (!self)
        co_return;
    std::erase_if(m_requests, [key](const DialogParams &p) { return p.key == key; });
    updateState();
}

void ToolsProgressIndicator::setHostReady(bool ready)
{
    m_hostReady = ready;
    updateState();
}

void ToolsProgressIndicator::cancel()
{
    if (m_requests.empty() || !m_requests.front().isCancelable)
        return;
    // A copy, so the callback stays valid even if the list changes while it runs.
    DialogParams oldest = m_requests.front();
    hide(oldest.key);
    if (oldest.onCancel)
        oldest.onCancel();
}

void ToolsProgressIndicator::updateState()
{
    // Requests made earlier stay listed; setHostReady(true) comes back here and shows them.
    if (!m_hostReady)
        return;
    const bool wanted = !m_requests.empty();
    // With two overlapping requests the signal fires at the first show and after the last removal,
    // not in between.
    if (wanted == m_shown)
        return;
    m_shown = wanted;
    Q_EMIT shownChanged();
}
