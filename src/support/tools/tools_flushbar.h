#pragma once

#include <chrono>

#include <QColor>
#include <QObject>

// Toast notifications at the top centre of the screen; the window's toast host shows them.
class ToolsFlushbar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int durationMs READ durationMs CONSTANT)

public:
    explicit ToolsFlushbar(std::chrono::milliseconds duration = std::chrono::seconds(7));

    int durationMs() const { return int(m_duration.count()); }

    void show(const QString &text, const QColor &color);
    void showError(const QString &text);
    void showMessage(const QString &text);

Q_SIGNALS:
    void showRequested(const QString &text, const QColor &color);

private:
    std::chrono::milliseconds m_duration;
};
