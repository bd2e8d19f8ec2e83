/*
 * Switch values live in storage, not in members: getters read the stored text on each call, and
 * setters write first, then bring the logger, the HTTP interceptor or the design in line and emit
 * a signal for the bound properties. Two coroutines swap the build configuration and then post
 * EventDesignUpdate, which makes views read the design again. Screens open through launched
 * coroutines, and only while a root navigator exists.
 */
#include "service_orvel_debug.h"

#include <QTimer>

#include "app/app_assets.h"
#include "app/libs/orvel_core/models/orvel_events.h"
#include "service_orvel_build_config.h"
#include "service_orvel_design.h"
#include "support/app/support_di.h"
#include "support/libs/debug/debug_payload.h"
#include "support/libs/logger/logger_extension.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/tools/tools_storage.h"
#include "support/utils/launch.h"

namespace {

// Strings and properties are taken by value because the launched coroutine may outlive the
// caller's temporaries; the navigator is held by reference and has to outlive it. The sliding
// route carries no properties, so a caller with data to pass needs `slide` false.
QCoro::Task<> pushScreen(ToolsNavigator &navigator, QString screen, QVariantMap properties,
                         bool slide)
{
    if (slide)
        co_await navigator.pushCupertino(screen);
    else
        co_await navigator.push(screen, properties);
}

} // namespace

ServiceOrvelDebug::ServiceOrvelDebug(Services services, std::chrono::milliseconds replayPause)
    : m_services(services)
    , m_replayPause(replayPause)
{}

void ServiceOrvelDebug::setDebugSuppressed(bool value)
{
    if (m_debugSuppressed == value)
        return;
    m_debugSuppressed = value;
    Q_EMIT debugEnabledChanged();
}

bool ServiceOrvelDebug::isDebugEnabled() const
{
    // Suppression hides the stored switch without changing it: with true stored, this reads false
    // until setDebugSuppressed(false) and true afterwards, with no new write.
    return !m_debugSuppressed && readBool(keyDebugEnabled);
}

void ServiceOrvelDebug::setDebugEnabled(bool value)
{
    m_services.storage.putBool(keyDebugEnabled, value);
    Q_EMIT debugEnabledChanged();
}

bool ServiceOrvelDebug::isSavedLogsInFile() const
{
    return readBool(keyCachedLogsInFile);
}

QCoro::Task<> ServiceOrvelDebug::switchSavedLogsInFile()
{
    // Computed once, before the write: a second read after it would already see the new value, and
    // negating that would give the logger the opposite switch.
    const bool value = !isSavedLogsInFile();
    m_services.storage.putBool(keyCachedLogsInFile, value);
    Q_EMIT settingsChanged();
    co_await updateLogger(value, m_replayPause);
}

bool ServiceOrvelDebug::isSlowRequests() const
{
    return readBool(keySlowRequests);
}

QString ServiceOrvelDebug::getSlowRequestsUrl() const
{
    return readText(keySlowRequestsUrl);
}

QString ServiceOrvelDebug::getSlowRequestsMs() const
{
    return readText(keySlowRequestsMs);
}

void ServiceOrvelDebug::setSlowRequests(bool value)
{
    m_services.storage.putBool(keySlowRequests, value);
    updateSlowRequests();
}

void ServiceOrvelDebug::setSlowRequestsUrl(const QString &value)
{
    m_services.storage.putString(keySlowRequestsUrl, value);
    updateSlowRequests();
}

void ServiceOrvelDebug::setSlowRequestsMs(const QString &value)
{
    m_services.storage.putString(keySlowRequestsMs, value);
    updateSlowRequests();
}

// Reads all three stored values afresh, so the setters may be called in any order. With the switch
// on and a URL set, "250" slows requests by 250 ms; "abc", "0" or "-5" fails the test below and
// turns the slow-down off.
void ServiceOrvelDebug::updateSlowRequests()
{
    bool parsed = false;
    qint64 ms = getSlowRequestsMs().toLongLong(&parsed, 10);
    if (!parsed)
        ms = 0;
    const QString url = getSlowRequestsUrl();
    if (isSlowRequests() && !url.isEmpty() && ms > 0)
        CompactLogInterceptor::setSlowRequests(url, std::chrono::milliseconds(ms));
    else
        CompactLogInterceptor::setSlowRequests({}, std::chrono::milliseconds(0));
    Q_EMIT settingsChanged();
}

bool ServiceOrvelDebug::isUseDefaultConfig() const
{
    return readBool(ServiceOrvelDesign::keyUseDefaultConfig);
}

void ServiceOrvelDebug::setUseDefaultConfig(bool value)
{
    m_services.storage.putBool(ServiceOrvelDesign::keyUseDefaultConfig, value);
    // The design reads this switch back from storage, so the write has to come first. The
    // recomputation itself signals nothing; the event posted after it is what makes views read the
    // new design.
    m_services.design.onBuildConfigUpdate();
    m_services.events.post(EventDesignUpdate());
    Q_EMIT settingsChanged();
}

QCoro::Task<bool> ServiceOrvelDebug::loadBuildConfig(QString url, QString secret)
{
    ToolsProgressIndicator &progress = m_services.progress;
    const ToolsProgressIndicator::Key key = progress.show(false);
    // C++ does not allow co_await inside a catch handler, so the error text is carried out of it
    // and the indicator is hidden at one place for both outcomes.
    std::optional<QString> failure;
    std::optional<BuildConfig> config;
    try {
        config = co_await m_services.builds.fetchFromBackEnd(secret, url);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    co_await progress.hide(key);
    if (failure) {
        logE(QStringLiteral("Failed update build config"), *failure);
        m_services.flushbar.showError(
            QStringLiteral("Не удалось обновить build config. Ошибка в логах"));
        co_return false;
    }
    // Reached only after a successful fetch, so a failed one changes neither source, flag nor
    // configuration. The event follows setBuildConfig so that listeners find the new configuration
    // in place.
    ServiceOrvelBuildConfig &builds = m_services.builds;
    builds.setDebugSource(url, secret);
    builds.setUseBackEndConfig(true);
    co_await builds.rememberDebugSource(url, secret);
    builds.setBuildConfig(std::move(*config));
    m_services.events.post(EventDesignUpdate());
    Q_EMIT settingsChanged();
    m_services.flushbar.showMessage(QStringLiteral("Конфиг обновлен"));
    co_return true;
}

bool ServiceOrvelDebug::canUseBuiltInConfig() const
{
    if (!m_services.builds.useBackEndConfig())
        return false;
    try {
        // A trial load: the parsed result is dropped, and an exception from reading or parsing
        // means false.
        const QString text = m_services.assets.readText(AppAssets::buildConfig);
        BuildConfig::fromJson(nlohmann::ordered_json::parse(text.toStdString()));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QCoro::Task<> ServiceOrvelDebug::useBuiltInConfig()
{
    ServiceOrvelBuildConfig &builds = m_services.builds;
    builds.resetDebugSource();
    co_await builds.forgetDebugSource();
    builds.setUseBackEndConfig(false);
    Q_EMIT settingsChanged();
    // Every screen redraws in the built-in design at once; leaving the application for it,
    // as a phone would, would leave a kiosk dark.
    co_await builds.init();
    m_services.events.post(EventDesignUpdate());
}

void ServiceOrvelDebug::overlayBuilt()
{
    // A zero timer fires on a later pass of the event loop, and with `this` as context it is
    // dropped if the service is destroyed first. The switch is read when the timer fires, not when
    // it is set.
    QTimer::singleShot(0, this,
                       [this] { launch(updateLogger(isSavedLogsInFile(), m_replayPause)); });
}

void ServiceOrvelDebug::openDebugScreen()
{
    if (!m_services.navigatorKey.hasRoot())
        return;
    launch(pushScreen(m_services.navigator, QStringLiteral("ScreenDebug"), {}, true));
}

void ServiceOrvelDebug::openDebugData(const QVariant &payload)
{
    if (!payload.canConvert<DebugPayload>() || !m_services.navigatorKey.hasRoot())
        return;
    launch(pushScreen(m_services.navigator, QStringLiteral("ScreenDebugData"),
                      {{QStringLiteral("payload"), payload}}, false));
}

QVariant ServiceOrvelDebug::titledPayload(const QString &title) const
{
    return QVariant::fromValue(DebugPayload(title));
}

bool ServiceOrvelDebug::readBool(const QString &key) const
{
    const std::optional<QString> stored = m_services.storage.getStringNullable(key, false);
    if (!stored || *stored == QLatin1String("false"))
        return false;
    if (*stored == QLatin1String("true"))
        return true;
    // Bound properties call the getters again and again, so without this set one corrupt value
    // would flood the log. The set is not cleared, so a key is reported at most once per service
    // object.
    if (!m_reportedKeys.contains(key)) {
        m_reportedKeys.insert(key);
        logE(QStringLiteral("Неверное значение настройки key[%1], читается как false").arg(key));
    }
    return false;
}

QString ServiceOrvelDebug::readText(const QString &key) const
{
    return m_services.storage.getStringNullable(key, false).value_or(QString());
}
