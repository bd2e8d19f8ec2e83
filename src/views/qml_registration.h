#pragma once

// Exposes the registry's services to QML as singletons owned by C++.

#include <QQmlEngine>

#include "support/app/registry.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_progress_indicator.h"

template <class T>
T *registryInstanceForQml()
{
    T *instance = &service<T>();
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

struct NavigatorKeyForeign
{
    Q_GADGET
    QML_FOREIGN(NavigatorKey)
    QML_NAMED_ELEMENT(NavigatorKey)
    QML_SINGLETON
public:
    static NavigatorKey *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstanceForQml<NavigatorKey>();
    }
};

struct ToolsFlushbarForeign
{
    Q_GADGET
    QML_FOREIGN(ToolsFlushbar)
    QML_NAMED_ELEMENT(ToolsFlushbar)
    QML_SINGLETON
public:
    static ToolsFlushbar *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstanceForQml<ToolsFlushbar>();
    }
};

struct ToolsProgressIndicatorForeign
{
    Q_GADGET
    QML_FOREIGN(ToolsProgressIndicator)
    QML_NAMED_ELEMENT(ToolsProgressIndicator)
    QML_SINGLETON
public:
    static ToolsProgressIndicator *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstanceForQml<ToolsProgressIndicator>();
    }
};
