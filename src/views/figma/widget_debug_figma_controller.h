#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class ToolsEventBus;
class ToolsFigma;

// The debug screen's design-mock section: the frame link field and the overlay switch.
class WidgetDebugFigmaController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The stored link, read when the section opens.
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY enabledChanged)

public:
    explicit WidgetDebugFigmaController(QObject *parent = nullptr);
    WidgetDebugFigmaController(ToolsFigma &figma, ToolsEventBus &bus, QObject *parent = nullptr);

    QString url() const { return m_url; }
    bool isEnabled() const { return m_isEnabled; }

    // Each change of the field's text: the link is stored and its frame fetched.
    Q_INVOKABLE void setUrl(const QString &text);
    Q_INVOKABLE void setEnabled(bool value);

Q_SIGNALS:
    void enabledChanged();

private:
    static QCoro::Task<> applyUrl(ToolsFigma &figma, QString url);

    ToolsFigma &m_figma;
    ToolsEventBus &m_bus;

    QString m_url;
    QString m_text;
    bool m_isEnabled = false;
};
