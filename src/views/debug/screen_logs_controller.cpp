/*
 * Connects the logs screen to its list model, which owns the filter, the search and the lines.
 * Every filter or search change takes the same path: alter the model's filter state, call
 * refilter() to rebuild the shown rows, then signal QML. Names are set first and load() follows,
 * taking lines from the current log outputs.
 */
#include "screen_logs_controller.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>

#include "support/app/support_di.h"
#include "support/libs/debug/debug_text_file.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"

// Starts without filter names; setFilterNames() supplies them later.
ScreenLogsController::ScreenLogsController(ToolsFlushbar &flushbar, ToolsNavigator &navigator,
                                           QObject *parent)
    : QObject(parent)
    , m_flushbar(flushbar)
    , m_navigator(navigator)
    , m_items({})
{}

void ScreenLogsController::setFilterNames(const QStringList &names)
{
    if (names == filterNames())
        return;
    // Replaces the whole filter, including chip states and search text, which is why an unchanged
    // list returns early above.
    m_items.state().filter() = LogsFilter(names);
    Q_EMIT filtersChanged();
}

// The result follows the order of filter.names(), so entry i describes filterNames[i]. The
// filter's own enum is translated into the one registered for QML.
QVariantList ScreenLogsController::chipStates() const
{
    QVariantList states;
    const LogsFilter &filter = m_items.state().filter();
    for (const QString &name : filter.names()) {
        switch (filter.state(name)) {
        case LogsFilter::ChipState::Included:
            states.append(ChipIncluded);
            break;
        case LogsFilter::ChipState::Excluded:
            states.append(ChipExcluded);
            break;
        case LogsFilter::ChipState::None:
            states.append(ChipNone);
            break;
        }
    }
    return states;
}

void ScreenLogsController::load()
{
    const CurrentLogOutputs outputs = currentLogOutputs();
    std::optional<LogsSource::FileLines> file;
    try {
        // If this throws, file stays empty and the cached lines are still loaded. A reported
        // problem is only logged, and the result is passed on to the model as well.
        file = LogsSource::fileLines(outputs.file);
        if (file && file->problem)
            logE(QStringLiteral("ScreenLogs"), *file->problem);
    } catch (const std::exception &e) {
        logE(QStringLiteral("ScreenLogs"), e);
    }
    m_items.load(LogsSource::cachedLines(outputs.cache), file,
                 LogsSource::cacheLimit(outputs.cache));
    Q_EMIT filtersChanged();
}

void ScreenLogsController::tapFilter(const QString &name)
{
    m_items.state().filter().tap(name);
    // Must come after the tap, since it applies the filter as it stands now.
    m_items.refilter();
    Q_EMIT filtersChanged();
}

void ScreenLogsController::longPressFilter(const QString &name)
{
    m_items.state().filter().longPress(name);
    m_items.refilter();
    Q_EMIT filtersChanged();
}

void ScreenLogsController::setSearch(const QString &text)
{
    m_items.state().filter().setSearch(text);
    m_items.refilter();
    Q_EMIT searchChanged();
}

QString ScreenLogsController::search() const
{
    return m_items.state().filter().search();
}

void ScreenLogsController::copy(int row)
{
    QGuiApplication::clipboard()->setText(m_items.rawText(row));
    m_flushbar.showMessage(QStringLiteral("Скопировано"));
}

QUrl ScreenLogsController::proposedExportFile() const
{
    // The milliseconds since the epoch keep successive exports from proposing the same name, for
    // example "logs-1700000000000.txt".
    return QUrl::fromLocalFile(DebugTextFile::documentsPath(
        QStringLiteral("logs-%1.txt").arg(QDateTime::currentMSecsSinceEpoch())));
}

QUrl ScreenLogsController::proposedLineFile() const
{
    return QUrl::fromLocalFile(DebugTextFile::documentsPath(
        QStringLiteral("log-line-%1.txt").arg(QDateTime::currentMSecsSinceEpoch())));
}

bool ScreenLogsController::saveText(const QUrl &chosenFile, const QString &text)
{
    QString error;
    // On failure the error text goes both to the log and into the message shown.
    if (!DebugTextFile::write(chosenFile, text, &error)) {
        logE(QStringLiteral("ScreenLogs"), error);
        m_flushbar.showError(QStringLiteral("Не удалось сохранить: ") + error);
        return false;
    }
    m_flushbar.showMessage(QStringLiteral("Saved"));
    return true;
}

void ScreenLogsController::back()
{
    m_navigator.pop();
}
