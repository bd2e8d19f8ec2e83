#include "tools_navigator.h"

#include <QPointer>
#include <qcoro/qcorosignal.h>

#include "navigator_key.h"
#include "support/registry/registry.h"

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
    QPointer<NavigatorKey> key(&service<NavigatorKey>());
    const int id = key->requestPush(screen, NavigatorKey::Transition(transition), properties);
    while (key) {
        const auto closed = co_await qCoro(key.data(), &NavigatorKey::closed);
        if (std::get<0>(closed) == id)
            co_return std::get<1>(closed);
    }
    co_return QVariant();
}

void ToolsNavigator::pop(const QVariant &result)
{
    NavigatorKey &key = service<NavigatorKey>();
    if (key.depth() > 1)
        key.requestPop(result);
}

void ToolsNavigator::clearBackStack()
{
    NavigatorKey &key = service<NavigatorKey>();
    int guard = key.depth();
    while (key.depth() > 1 && guard-- > 0)
        key.requestPop({});
    key.requestCloseDialogs();
}
