#pragma once

#include <chrono>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

class QScreen;
class QWindow;

// Keeps the root window full-screen on the display that faces the guest, which the deployment
// names. On a till the guest's monitor is often the second one, and its cable gets pulled: when
// that display goes, the window waits on another one showing what it showed, and when a
// display that matches the setting comes back, the window returns to it.
class GuestDisplayPlacement : public QObject
{
    Q_OBJECT

public:
    // What the choice needs to know of a display.
    struct Display
    {
        QString name;
        QRect geometry;
    };
    struct Choice
    {
        // Into the displays given; the primary (the first) when nothing matched.
        int index = 0;
        // False when the setting names no display present and the primary stands in.
        bool matched = true;
    };
    enum class Reason { start, removed, returned };

    // A display that was just plugged in is still being arranged by the platform (and, on
    // Windows, by the shell, which moves windows back where they were): the window returns to it
    // once that has settled.
    static constexpr std::chrono::milliseconds kReturnDelay{300};

    // `displays` in the platform's order, the primary first, never empty. The setting: empty for
    // the primary, a display's name, its 1-based place in the order, or "secondary" (the largest
    // display that is not the primary, else the primary).
    static Choice choose(const QString &setting, const QList<Display> &displays);
    // "name[<name>] geometry[<x>,<y> <w>x<h>]"
    static QString describe(const QString &name, const QRect &geometry);

    GuestDisplayPlacement(QString setting, QWindow *window,
                          std::chrono::milliseconds returnDelay = kReturnDelay);

    // Shows the window full-screen on the chosen display and follows the displays from then on.
    void start();
    // Where the window was last placed; null before the start and while no display is left.
    QScreen *display() const { return m_display; }

private:
    void onScreenRemoved(QScreen *screen);
    // After a display came or the primary changed: back to the display the setting names.
    void returnToSetting();
    void placeOn(QScreen *screen, Reason reason);

    QString m_setting;
    QPointer<QWindow> m_window;
    QPointer<QScreen> m_display;
    QTimer m_returnTimer;
};
