#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "logs_list_model.h"

class ToolsFlushbar;
class ToolsNavigator;

// The logs viewer: the log lines newest first with their filter chips and search, copying and
// saving.
class ScreenLogsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList filterNames READ filterNames WRITE setFilterNames NOTIFY filtersChanged)
    Q_PROPERTY(QVariantList chipStates READ chipStates NOTIFY filtersChanged)
    Q_PROPERTY(LogsListModel *items READ items CONSTANT)
    // Lower-cased, as the lines are matched.
    Q_PROPERTY(QString search READ search NOTIFY searchChanged)

public:
    enum ChipState { ChipNone, ChipIncluded, ChipExcluded };
    Q_ENUM(ChipState)

    explicit ScreenLogsController(QObject *parent = nullptr);
    ScreenLogsController(ToolsFlushbar &flushbar, ToolsNavigator &navigator,
                         QObject *parent = nullptr);

    QStringList filterNames() const { return m_items.state().filter().names(); }
    // Only before load().
    void setFilterNames(const QStringList &names);
    QVariantList chipStates() const;
    LogsListModel *items() { return &m_items; }

    // The cache's lines, then the log file's when it is written.
    Q_INVOKABLE void load();
    Q_INVOKABLE void tapFilter(const QString &name);
    Q_INVOKABLE void longPressFilter(const QString &name);
    Q_INVOKABLE void setSearch(const QString &text);
    QString search() const;
    Q_INVOKABLE void toggle(int row) { m_items.toggle(row); }
    Q_INVOKABLE void copy(int row);
    Q_INVOKABLE QString rawText(int row) const { return m_items.rawText(row); }
    Q_INVOKABLE QString exportText() const { return m_items.allText(); }
    // What the save dialog proposes: a file in the user's documents directory.
    Q_INVOKABLE QUrl proposedExportFile() const;
    Q_INVOKABLE QUrl proposedLineFile() const;
    // Writes the text to the file staff chose in the save dialog and tells them how it went.
    Q_INVOKABLE bool saveText(const QUrl &chosenFile, const QString &text);

    // Closes the screen.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void filtersChanged();
    void searchChanged();

private:
    ToolsFlushbar &m_flushbar;
    ToolsNavigator &m_navigator;
    LogsListModel m_items;
};
