#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "debug_data_model.h"

class ToolsFlushbar;
class ToolsNavigator;

// The data viewer: what a view knew when its debug icon was tapped, searchable and shareable as
// "debug.txt".
class ScreenDebugDataController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant payload READ payload WRITE setPayload NOTIFY payloadChanged)
    Q_PROPERTY(QString title READ title NOTIFY payloadChanged)
    Q_PROPERTY(DebugDataModel *rows READ rows CONSTANT)

public:
    static inline const QString kShareFileName = QStringLiteral("debug.txt");

    explicit ScreenDebugDataController(QObject *parent = nullptr);
    ScreenDebugDataController(ToolsFlushbar &flushbar, ToolsNavigator &navigator,
                              QObject *parent = nullptr);

    QVariant payload() const { return QVariant::fromValue(m_rows.payload()); }
    void setPayload(const QVariant &payload);
    QString title() const { return m_rows.payload().title(); }
    DebugDataModel *rows() { return &m_rows; }

    Q_INVOKABLE void setSearch(const QString &text) { m_rows.setSearch(text); }
    Q_INVOKABLE void toggle(int row) { m_rows.toggle(row); }
    Q_INVOKABLE QString shareText() const;
    // Writes the shared text to "debug.txt" in the documents directory; returns that file, or
    // nothing when it could not be written (staff see why).
    Q_INVOKABLE QUrl share();
    Q_INVOKABLE void copy();
    // Writes the shared text to the file staff chose in the save dialog.
    Q_INVOKABLE bool saveAs(const QUrl &chosenFile);

    // Closes the screen.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void payloadChanged();

private:
    ToolsFlushbar &m_flushbar;
    ToolsNavigator &m_navigator;
    DebugDataModel m_rows;
};
