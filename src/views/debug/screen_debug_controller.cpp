/*
 * Turns actions on the debug screen into calls on the design, debug and build-config services, and
 * reads the displayed values back from those services instead of keeping copies. Only the stored
 * secret is held here, because it has to be awaited. Longer work runs in coroutines started with
 * launch(); those that report back hold a QPointer to the controller and emit only if it still
 * exists. The preset and theme setters emit nothing themselves: the screen refreshes when
 * EventDesignUpdate arrives on the bus.
 */
#include "screen_debug_controller.h"

#include "app/libs/orvel_core/models/orvel_events.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "support/tools/tools_navigator.h"
#include "support/utils/launch.h"

namespace {

// Inverse of value_or(kDefaultChip) in the chip getters: "Default" becomes nullopt, meaning no
// override, and other text passes through unchanged.
std::optional<QString> chipValue(const QString &chip)
{
    if (chip == ScreenDebugController::kDefaultChip)
        return std::nullopt;
    return chip;
}

// Both parameters are taken by value so that the coroutine frame owns them while suspended.
QCoro::Task<> runAndNotify(QCoro::Task<> task, QPointer<ScreenDebugController> controller)
{
    co_await std::move(task);
    // The screen may have been closed during the await; the QPointer is null then.
    if (controller)
        Q_EMIT controller->changed();
}

// The strings are copies: references to the caller's arguments could dangle once the load
// suspends. The service is a plain reference and must outlive the load.
QCoro::Task<> loadAndNotify(ServiceOrvelDebug &debug, QString url, QString secret,
                            QPointer<ScreenDebugController> controller)
{
    co_await debug.loadBuildConfig(url, secret);
    if (controller)
        Q_EMIT controller->changed();
}

QCoro::Task<> openLogsScreen(ToolsNavigator &navigator)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("filterNames"),
                      QVariant(ScreenDebugController::kLogFilterNames));
    co_await navigator.push(QStringLiteral("ScreenLogs"), properties);
}

} // namespace

ScreenDebugController::ScreenDebugController(ServiceOrvelDesign &design, ServiceOrvelDebug &debug,
                                             ServiceOrvelBuildConfig &buildConfig,
                                             ToolsNavigator &navigator, ToolsEventBus &bus,
                                             DialogStatus status, QObject *parent)
    : QObject(parent)
    , m_design(design)
    , m_debug(debug)
    , m_buildConfig(buildConfig)
    , m_navigator(navigator)
    , m_status(std::move(status))
{
    m_designUpdates = EventBusSubscription(
        bus.subscribe<EventDesignUpdate>([this](const EventDesignUpdate &) { Q_EMIT changed(); }));
    // The constructor doesn't wait for the read, so storedSecret() can be empty at first;
    // storedSecretChanged() announces the value.
    launch(readStoredSecret(m_buildConfig, this));
}

QCoro::Task<> ScreenDebugController::readStoredSecret(ServiceOrvelBuildConfig &buildConfig,
                                                      QPointer<ScreenDebugController> self)
{
    const std::optional<QString> secret = co_await buildConfig.storedDebugSecret();
    // Tests self before it is dereferenced below. With no stored secret the field stays as it is
    // and no signal is sent.
    if (!self || !secret)
        co_return;
    self->m_storedSecret = *secret;
    Q_EMIT self->storedSecretChanged();
}

QString ScreenDebugController::currentPreset() const
{
    return m_design.designConfig().preset.value_or(QStringLiteral("null"));
}

QString ScreenDebugController::presetChip() const
{
    return m_design.presetOverride().value_or(kDefaultChip);
}

QString ScreenDebugController::currentTheme() const
{
    const auto &theme = m_design.designConfig().colorTheme;
    return theme ? colorThemeText(*theme) : QStringLiteral("null");
}

QString ScreenDebugController::themeChip() const
{
    return m_design.colorThemeOverride().value_or(kDefaultChip);
}

QString ScreenDebugController::storedUrl() const
{
    return m_buildConfig.storedDebugUrl();
}

bool ScreenDebugController::canUseBuiltInConfig() const
{
    return m_debug.canUseBuiltInConfig();
}

void ScreenDebugController::setPreset(const QString &chip)
{
    m_design.setDesignConfigType(chipValue(chip));
}

void ScreenDebugController::setTheme(const QString &chip)
{
    m_design.setDesignConfigColor(chipValue(chip));
}

void ScreenDebugController::setUseDefaultConfig(bool value)
{
    m_debug.setUseDefaultConfig(value);
}

void ScreenDebugController::loadConfig(const QString &url, const QString &secret)
{
    launch(loadAndNotify(m_debug, url, secret, this));
}

void ScreenDebugController::useBuiltInConfig()
{
    // Cleared and announced before the switch is awaited, so the old secret disappears from the
    // screen at once.
    m_storedSecret.clear();
    Q_EMIT storedSecretChanged();
    launch(runAndNotify(m_debug.useBuiltInConfig(), this));
}

void ScreenDebugController::switchLogsInFile()
{
    launch(runAndNotify(m_debug.switchSavedLogsInFile(), this));
}

void ScreenDebugController::resetPairing()
{
    launch(m_status.unbindAfterConfirmation());
}

void ScreenDebugController::openLogs()
{
    launch(openLogsScreen(m_navigator));
}

void ScreenDebugController::back()
{
    m_navigator.pop();
}
