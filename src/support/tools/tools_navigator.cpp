/*
 * Lets a coroutine push a screen and wait for its pop result, matching the answer to the request
 * by its id.
 */
#include "tools_navigator.h"

#include <QPointer>
#include <qcoro/qcorosignal.h>

#include "navigator_key.h"

ToolsNavigator::ToolsNavigator(NavigatorKey &key)
    : m_key(key)
{}

QCoro::Task<QVariant> ToolsNavigator::push(const QString &screen, const QVariantMap &properties)
{
    return pushWith(screen, NavigatorKey::Fade, properties);
}

QCoro::Task<QVariant> ToolsNavigator::pushCupertino(const QString &screen)
{
    return pushWith(screen, NavigatorKey::Slide, {});
}

QCoro::Task<QVariant> ToolsNavigator::pushWith(QString screen, int transition,
                                               QVariantMap properties)
{
    // Guarded because the key may be gone when the coroutine resumes; the loop then ends with an
    // invalid QVariant.
    QPointer<NavigatorKey> key(&m_key);
    const int id = key->requestPush(screen, NavigatorKey::Transition(transition), properties);
    while (key) {
        const auto closed = co_await qCoro(key.data(), &NavigatorKey::closed);
        // The signal fires for other routes too, so a foreign id means waiting again.
        if (std::get<0>(closed) == id)
            co_return std::get<1>(closed);
    }
    co_return QVariant();
}

void ToolsNavigator::pop(const QVariant &result)
{
    if (m_key.depth() > 1)
        m_key.requestPop(result);
}

void ToolsNavigator::clearBackStack()
{
    // Bounds the loop in case the root does not lower the depth during the signal. From depth 3, a
    // root that does is asked to pop twice.
    int guard = m_key.depth();
    while (m_key.depth() > 1 && guard-- > 0)
        m_key.requestPop({});
    m_key.requestCloseDialogs();
}
