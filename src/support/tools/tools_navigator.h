#pragma once

#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

class NavigatorKey;

// Navigation on the root navigator. Screens are named by their QML component name, which is
// also the route's name.
class ToolsNavigator
{
public:
    explicit ToolsNavigator(NavigatorKey &key);

    // Pushes the screen with a fade, its properties set from `properties`; completes with the
    // pop result.
    QCoro::Task<QVariant> push(const QString &screen, const QVariantMap &properties = {});
    // Pushes the screen with a horizontal slide (the debug screen's route).
    QCoro::Task<QVariant> pushCupertino(const QString &screen);
    // Pops only when the navigator can pop.
    void pop(const QVariant &result = {});
    // Pops, one at a time, while the navigator can pop, and closes every dialog and alert of
    // the overlay layer, which lie above every page.
    void clearBackStack();

private:
    QCoro::Task<QVariant> pushWith(QString screen, int transition, QVariantMap properties);

    NavigatorKey &m_key;
};
