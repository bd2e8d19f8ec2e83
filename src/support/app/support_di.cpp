/*
 * Fills the current registry with the support services and lets its logger be rebuilt at run time.
 * setupSupportDI() registers factories that fetch their dependencies from the registry when they
 * run, and ends with registerLogger(), which joins the cache, the optional log file and the
 * caller's outputs behind one Logger. updateLogger() goes through registerLogger() again to add or
 * drop the file, carrying the cached lines and the extra outputs over. The registry is the shared
 * state: whether LimitedFileOutput is registered there tells updateLogger() if the file is on.
 */
#include "support_di.h"

#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <qcoro/qcorotimer.h>

#include "support/libs/error_reporting/error_reporter.h"
#include "support/libs/figma/tools_figma.h"
#include "support/libs/images/image_cache_manager.h"
#include "support/libs/logger/limited_console_output.h"
#include "support/libs/logger/limited_file_output.h"
#include "support/libs/logger/logger.h"
#include "support/libs/logger/support_printer.h"
#include "support/registry/registry.h"
#include "support/tools/navigator_key.h"
#include "support/tools/tools_credential_store.h"
#include "support/tools/tools_device.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/tools/tools_storage.h"
#include "support/utils/clock.h"
#include "support/utils/launch.h"
#include "support/utils/utils_timer.h"
#include "support/wrappers/wrapper_package_info.h"
#include "support/wrappers/wrapper_platform.h"

void setupSupportDI(LogOutputs additionalOutputs)
{
    Registry &r = Registry::current();
    r.registerLazySingleton<Clock>([] { return std::make_shared<Clock>(); });
    r.registerLazySingleton<ToolsStorage>([] { return std::make_shared<ToolsStorage>(); });
    r.registerLazySingleton<ToolsCredentialStore>(
        [] { return std::make_shared<ToolsCredentialStore>(); });
    r.registerLazySingleton<ToolsFlushbar>([] { return std::make_shared<ToolsFlushbar>(); });
    r.registerLazySingleton<NavigatorKey>([] { return std::make_shared<NavigatorKey>(); });
    r.registerLazySingleton<ToolsNavigator>(
        [] { return std::make_shared<ToolsNavigator>(service<NavigatorKey>()); });
    r.registerLazySingleton<ToolsDevice>([] { return std::make_shared<ToolsDevice>(); });
    // The event bus and the network manager are registered further down. That works because this
    // body runs at a lookup, not here: a dependency has to be registered by then, not before this
    // line.
    r.registerLazySingleton<ToolsFigma>([] {
        return std::make_shared<ToolsFigma>(service<ToolsStorage>(), service<ToolsEventBus>(),
                                            service<QNetworkAccessManager>());
    });
    r.registerLazySingleton<ToolsEventBus>([] { return std::make_shared<ToolsEventBus>(); });
    r.registerLazySingleton<ToolsProgressIndicator>(
        [] { return std::make_shared<ToolsProgressIndicator>(); });
    r.registerLazySingleton<QNetworkAccessManager>(
        [] { return std::make_shared<QNetworkAccessManager>(); });
    // Qt builds CacheLocation from the organization and application names, so both have to be set
    // before the first lookup runs this.
    r.registerLazySingleton<ImageCacheManager>([] {
        return std::make_shared<ImageCacheManager>(
            service<QNetworkAccessManager>(),
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                QStringLiteral("/images"));
    });
    r.registerLazySingleton<ErrorReporter>(
        [] { return std::make_shared<ErrorReporter>(service<QNetworkAccessManager>()); });
    // Looked up when an error escapes, so the reporter of whichever registry is current is told.
    setUnhandledErrorReporter([](const std::exception &error) {
        Registry &current = Registry::current();
        if (current.isRegistered<ErrorReporter>())
            current.get<ErrorReporter>().captureException(error);
    });
    r.registerFactory<WrapperPlatform>([] { return std::make_shared<WrapperPlatform>(); });
    r.registerFactory<WrapperPackageInfo>([] { return std::make_shared<WrapperPackageInfo>(); });
    // The caller receives a timer that is running already.
    r.registerFactoryParam<UtilsTimer, std::chrono::milliseconds, UtilsTimer::Callback>(
        [](std::chrono::milliseconds duration, UtilsTimer::Callback callback) {
            auto timer = std::make_shared<UtilsTimer>(duration, std::move(callback));
            timer->start();
            return timer;
        });
    // The log file is off at first; updateLogger() can add it later.
    registerLogger(false, {}, {}, {}, std::move(additionalOutputs));
}

void registerLogger(bool fileSwitch, std::optional<int> lineLengthLimit,
                    std::optional<int> rowLimit, std::optional<double> trimFraction,
                    LogOutputs additionalListLogOutput)
{
    Registry &r = Registry::current();
    r.unregister<Logger>();
    // A cache that is registered already is taken over as it is, so the rebuilt logger goes on
    // with the same lines unless the caller unregistered it first.
    if (!r.isRegistered<LimitedConsoleOutput>())
        r.registerLazySingleton<LimitedConsoleOutput>(
            [] { return std::make_shared<LimitedConsoleOutput>(); });
    LogOutputs outputs{r.getShared<LimitedConsoleOutput>()};
    if (fileSwitch) {
        // The three limits count when the file output is created here; one registered earlier
        // keeps its own.
        if (!r.isRegistered<LimitedFileOutput>())
            r.registerLazySingleton<LimitedFileOutput>([=] {
                return std::make_shared<LimitedFileOutput>(lineLengthLimit, rowLimit, trimFraction);
            });
        outputs.push_back(r.getShared<LimitedFileOutput>());
    }
    outputs.insert(outputs.end(), additionalListLogOutput.begin(), additionalListLogOutput.end());
    // The extra outputs are passed twice: inside the fan-out, to be written to, and as a list of
    // their own, from which updateLogger() gets them back without the cache and the file.
    r.registerLazySingleton<Logger>([outputs, additional = std::move(additionalListLogOutput)] {
        return std::make_shared<Logger>(std::make_unique<LogFilterAll>(),
                                        std::make_unique<SupportPrinter>(),
                                        std::make_shared<MultiOutput>(outputs), additional);
    });
}

// The pointers own nothing. updateLogger() unregisters the outputs behind them, so fetch them anew
// after it instead of keeping them.
CurrentLogOutputs currentLogOutputs()
{
    Registry &r = Registry::current();
    CurrentLogOutputs outputs;
    if (r.isRegistered<LimitedConsoleOutput>())
        outputs.cache = &r.get<LimitedConsoleOutput>();
    if (r.isRegistered<LimitedFileOutput>())
        outputs.file = &r.get<LimitedFileOutput>();
    return outputs;
}

QCoro::Task<> updateLogger(bool fileSwitch, std::chrono::milliseconds replayPause)
{
    Registry &r = Registry::current();
    // Already in the wanted state: the logger and its cache stay untouched and nothing is
    // replayed.
    if (r.isRegistered<LimitedFileOutput>() == fileSwitch)
        co_return;

    // The texts are copied out now because the cache that holds them is unregistered below.
    QStringList saved;
    if (r.isRegistered<LimitedConsoleOutput>()) {
        for (const OutputEvent &event : r.get<LimitedConsoleOutput>().getCash())
            saved.append(event.text());
    }
    LogOutputs additional;
    if (r.isRegistered<Logger>())
        additional = r.get<Logger>().additionalOutputs();

    std::optional<int> lineLengthLimit, rowLimit;
    std::optional<double> trimFraction;
    if (r.isRegistered<LimitedFileOutput>()) {
        lineLengthLimit = LimitedFileOutput::kDefaultLineLengthLimit;
        rowLimit = LimitedFileOutput::kDefaultRowLimit;
        trimFraction = LimitedFileOutput::kDefaultTrimFraction;
        r.unregister<LimitedFileOutput>();
    }
    // registerLogger() would reuse a registered cache, and the replay would then add the saved
    // lines to it a second time.
    r.unregister<LimitedConsoleOutput>();
    registerLogger(fileSwitch, lineLengthLimit, rowLimit, trimFraction, std::move(additional));

    // Replayed into the cache and the file only: the additional outputs (log shipping) have
    // had these lines already.
    LogOutputs replayTargets{r.getShared<LimitedConsoleOutput>()};
    // Holding shared pointers keeps these outputs alive through the pauses below, even if another
    // call replaces them in the registry meanwhile.
    if (fileSwitch)
        replayTargets.push_back(r.getShared<LimitedFileOutput>());
    const SupportPrinter printer;
    for (const QString &line : std::as_const(saved)) {
        // Just the text was saved, so each line comes back as an Info event stamped with the time
        // of the replay.
        LogEvent event{LogLevel::Info, line, std::nullopt, std::chrono::system_clock::now()};
        const OutputEvent output{printer.log(event), event};
        for (const auto &target : replayTargets)
            target->output(output);
        // The pause returns to the event loop, so a long cache doesn't block the thread: 500 lines
        // at 10 ms take at least 5 s. New log lines may land between replayed ones; a pause of
        // zero replays everything in one go.
        if (replayPause.count() > 0)
            co_await QCoro::sleepFor(replayPause);
    }
}
