/*
 * Registers C++ types with QML from the outside: each struct here carries the registration macros
 * on behalf of the type named in its QML_FOREIGN. The service structs are singletons whose
 * create() hands the engine the registry's instance instead of building a new one. The later
 * structs register plain value types, which need no factory because QML holds them by value.
 */
#pragma once

// Exposes the registry's services to QML as singletons owned by C++.

#include <QQmlEngine>

#include "app/libs/orvel_core/services/design_roles.h"
#include "app/libs/orvel_core/services/design_text_style.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/libs/orvel_core/translate/translate.h"
#include "app/libs/orvel_core/translate/translate_texts.h"
#include "app/services/display_scale.h"
#include "app/services/service_assets.h"
#include "app/services/service_display_scale.h"
#include "support/registry/registry.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_progress_indicator.h"
#include "views/widgets/view_alert_presenter.h"

// Takes the address of the object service<T>() refers to and marks it as owned by C++. Without
// that mark the engine would treat an object returned by a singleton factory as its own and delete
// it, leaving the registry with a dangling reference.
template <class T>
T *registryInstanceForQml()
{
    T *instance = &service<T>();
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

// QML finds the factory by its exact form, a public static create() taking the two engine pointers
// and returning the foreign type. The pointers go unnamed since the instance comes from the
// registry, not from the engine.
struct NavigatorKeyForeign
{
    Q_GADGET
    QML_FOREIGN(NavigatorKey)
    QML_NAMED_ELEMENT(NavigatorKey)
    QML_SINGLETON
public:
    // Runs when QML first uses the singleton, not at registration, so whatever service<T>() needs
    // must be in place by then.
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

struct ServiceOrvelDesignForeign
{
    Q_GADGET
    QML_FOREIGN(ServiceOrvelDesign)
    QML_NAMED_ELEMENT(ServiceOrvelDesign)
    QML_SINGLETON
public:
    static ServiceOrvelDesign *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstanceForQml<ServiceOrvelDesign>();
    }
};

struct ServiceOrvelDebugForeign
{
    Q_GADGET
    QML_FOREIGN(ServiceOrvelDebug)
    QML_NAMED_ELEMENT(ServiceOrvelDebug)
    QML_SINGLETON
public:
    static ServiceOrvelDebug *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstanceForQml<ServiceOrvelDebug>();
    }
};

// This is the service singleton; the scale value itself is registered separately below as
// displayScale.
struct ServiceDisplayScaleForeign
{
    Q_GADGET
    QML_FOREIGN(ServiceDisplayScale)
    QML_NAMED_ELEMENT(ServiceDisplayScale)
    QML_SINGLETON
public:
    static ServiceDisplayScale *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstanceForQml<ServiceDisplayScale>();
    }
};

// Named apart from Qt Quick's own Translate transform, which would hide it.
struct TranslateForeign
{
    Q_GADGET
    QML_FOREIGN(Translate)
    QML_NAMED_ELEMENT(Translations)
    QML_SINGLETON
public:
    // The QML name differs from the C++ one, but the registry is still asked for Translate.
    static Translate *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstanceForQml<Translate>();
    }
};

struct ServiceAssetsForeign
{
    Q_GADGET
    QML_FOREIGN(ServiceAssets)
    QML_NAMED_ELEMENT(ServiceAssets)
    QML_SINGLETON
public:
    static ServiceAssets *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstanceForQml<ServiceAssets>();
    }
};

struct ViewAlertPresenterForeign
{
    Q_GADGET
    QML_FOREIGN(ViewAlertPresenter)
    QML_NAMED_ELEMENT(ViewAlertPresenter)
    QML_SINGLETON
public:
    static ViewAlertPresenter *create(QQmlEngine *, QJSEngine *)
    {
        return registryInstanceForQml<ViewAlertPresenter>();
    }
};

// The values the services hand out, so views can hold them in typed properties.
struct DesignRolesForeign
{
    // Value type names start with a lower-case letter, as QML requires; upper-case names are for
    // object types and namespaces.
    Q_GADGET
    QML_FOREIGN(DesignRoles)
    QML_VALUE_TYPE(designRoles)
};

struct DesignTextStyleForeign
{
    Q_GADGET
    QML_FOREIGN(DesignTextStyle)
    QML_VALUE_TYPE(designTextStyle)
};

namespace DesignStyleForeign {
// A namespace has no object to create, so Q_NAMESPACE stands in for Q_GADGET, and QML reaches the
// enum values through the upper-case name.
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(DesignStyle)
QML_NAMED_ELEMENT(DesignStyle)
} // namespace DesignStyleForeign

struct DisplayScaleForeign
{
    Q_GADGET
    QML_FOREIGN(DisplayScale)
    QML_VALUE_TYPE(displayScale)
};

struct TranslateTextsForeign
{
    // The type that Translate::texts() gives, so a view can keep it in a typed property.
    Q_GADGET
    QML_FOREIGN(TranslateTexts)
    QML_VALUE_TYPE(translateTexts)
};
