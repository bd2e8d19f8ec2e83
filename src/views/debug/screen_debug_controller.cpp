#include "screen_debug_controller.h"

#include "app/libs/orvel_core/models/orvel_events.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_debug.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "support/utils/launch.h"
#include "views/service/dialog_status.h"

namespace {

std::optional<QString> chipValue(const QString &chip)
{
    if (chip == ScreenDebugController::kDefaultChip)
        return std::nullopt;
    return chip;
}

QCoro::Task<> runAndNotify(QCoro::Task<> task, QPointer<ScreenDebugController> controller)
{
    co_await std::move(task);
    if (controller)
        Q_EMIT controller->changed();
}

QCoro::Task<> loadAndNotify(QString url, QString secret, QPointer<ScreenDebugController> controller)
{
    co_await service<ServiceOrvelDebug>().loadBuildConfig(url, secret);
    if (controller)
        Q_EMIT controller->changed();
}

QCoro::Task<> openLogsScreen()
{
    QVariantMap properties;
    properties.insert(QStringLiteral("filterNames"),
                      QVariant(ScreenDebugController::kLogFilterNames));
    co_await service<ToolsNavigator>().push(QStringLiteral("ScreenLogs"), properties);
}

} // namespace

ScreenDebugController::ScreenDebugController(QObject *parent)
    : QObject(parent)
{
    m_designUpdates = EventBusSubscription(service<ToolsEventBus>().subscribe<EventDesignUpdate>(
        [this](const EventDesignUpdate &) { Q_EMIT changed(); }));
    launch(readStoredSecret(this));
}

QCoro::Task<> ScreenDebugController::readStoredSecret(QPointer<ScreenDebugController> self)
{
    const std::optional<QString> secret =
        co_await service<ServiceOrvelBuildConfig>().storedDebugSecret();
    if (!self || !secret)
        co_return;
    self->m_storedSecret = *secret;
    Q_EMIT self->storedSecretChanged();
}

QString ScreenDebugController::currentPreset() const
{
    return service<ServiceOrvelDesign>().designConfig().preset.value_or(QStringLiteral("null"));
}

QString ScreenDebugController::presetChip() const
{
    return service<ServiceOrvelDesign>().presetOverride().value_or(kDefaultChip);
}

QString ScreenDebugController::currentTheme() const
{
    const auto &theme = service<ServiceOrvelDesign>().designConfig().colorTheme;
    return theme ? colorThemeText(*theme) : QStringLiteral("null");
}

QString ScreenDebugController::themeChip() const
{
    return service<ServiceOrvelDesign>().colorThemeOverride().value_or(kDefaultChip);
}

QString ScreenDebugController::storedUrl() const
{
    return service<ServiceOrvelBuildConfig>().storedDebugUrl();
}

bool ScreenDebugController::canUseBuiltInConfig() const
{
    return service<ServiceOrvelDebug>().canUseBuiltInConfig();
}

void ScreenDebugController::setPreset(const QString &chip)
{
    service<ServiceOrvelDesign>().setDesignConfigType(chipValue(chip));
}

void ScreenDebugController::setTheme(const QString &chip)
{
    service<ServiceOrvelDesign>().setDesignConfigColor(chipValue(chip));
}

void ScreenDebugController::setUseDefaultConfig(bool value)
{
    service<ServiceOrvelDebug>().setUseDefaultConfig(value);
}

void ScreenDebugController::loadConfig(const QString &url, const QString &secret)
{
    launch(loadAndNotify(url, secret, this));
}

void ScreenDebugController::useBuiltInConfig()
{
    m_storedSecret.clear();
    Q_EMIT storedSecretChanged();
    launch(runAndNotify(service<ServiceOrvelDebug>().useBuiltInConfig(), this));
}

void ScreenDebugController::switchLogsInFile()
{
    launch(runAndNotify(service<ServiceOrvelDebug>().switchSavedLogsInFile(), this));
}

void ScreenDebugController::resetPairing()
{
    launch(DialogStatus::unbindAfterConfirmation());
}

void ScreenDebugController::openLogs()
{
    launch(openLogsScreen());
}

void ScreenDebugController::back()
{
    service<ToolsNavigator>().pop();
}
