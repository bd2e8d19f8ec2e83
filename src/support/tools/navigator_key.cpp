/*
 * Passes requests from C++ code to the QML root as signals, and the root's reports back to C++
 * listeners the same way. It opens and closes nothing itself.
 */
#include "navigator_key.h"

void NavigatorKey::setDepth(int depth)
{
    if (m_depth == depth)
        return;
    m_depth = depth;
    Q_EMIT depthChanged();
}

void NavigatorKey::attachRoot()
{
    if (m_hasRoot)
        return;
    m_hasRoot = true;
    Q_EMIT hasRootChanged();
}

void NavigatorKey::detachRoot()
{
    if (!m_hasRoot)
        return;
    m_hasRoot = false;
    Q_EMIT hasRootChanged();
}

void NavigatorKey::routeClosed(int requestId, const QVariant &result)
{
    Q_EMIT closed(requestId, result);
}

int NavigatorKey::requestPush(const QString &screen, Transition transition,
                              const QVariantMap &properties)
{
    // Numbers start at 1 and rise by one with each push; `closed` repeats the number, so a waiter
    // can tell its own route from others.
    const int id = m_nextRequestId++;
    Q_EMIT pushRequested(id, screen, transition, properties);
    return id;
}

void NavigatorKey::requestPop(const QVariant &result)
{
    Q_EMIT popRequested(result);
}

void NavigatorKey::requestCloseDialogs()
{
    Q_EMIT dialogsCloseRequested();
}
