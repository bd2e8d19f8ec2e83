/*
 * Puts a window full-screen on the display its setting picks and keeps it on a fitting one as
 * displays come and go. choose() turns the setting and the display list into an index, and
 * start(), the removal handler and the delayed return pass the screen at that index to placeOn().
 * start() connects the screen signals, so nothing is followed before it has run with a window and
 * at least one display. m_display holds the current place, against which removals and returns are
 * compared.
 */
#include "guest_display_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "support/libs/logger/logger_extension.h"

namespace {

using Display = GuestDisplayPlacement::Display;

QList<Display> displaysOf(const QList<QScreen *> &screens)
{
    QList<Display> displays;
    for (const QScreen *screen : screens)
        displays.append(Display{screen->name(), screen->geometry()});
    return displays;
}

qint64 area(const QRect &geometry)
{
    // Widened before multiplying: 50000 x 50000 is 2500000000, which does not fit in a 32-bit int.
    return qint64(geometry.width()) * geometry.height();
}

QString reasonText(GuestDisplayPlacement::Reason reason)
{
    switch (reason) {
    case GuestDisplayPlacement::Reason::start:
        return QStringLiteral("start");
    case GuestDisplayPlacement::Reason::removed:
        return QStringLiteral("removed");
    case GuestDisplayPlacement::Reason::returned:
        return QStringLiteral("returned");
    }
    return {};
}

} // namespace

GuestDisplayPlacement::Choice GuestDisplayPlacement::choose(const QString &setting,
                                                            const QList<Display> &displays)
{
    const QString wanted = setting.trimmed();
    if (wanted.isEmpty())
        return {};
    // Names are tried first and match exactly, case included, so a display named "2" or
    // "secondary" wins over the other meaning of that word.
    for (int i = 0; i < displays.size(); ++i) {
        if (displays[i].name == wanted)
            return {i, true};
    }
    if (wanted.compare(QLatin1String("secondary"), Qt::CaseInsensitive) == 0) {
        int largest = 0;
        for (int i = 1; i < displays.size(); ++i) {
            // Index 0 means no other display has been taken yet, so the first one is accepted even
            // when it is smaller than the primary; equal areas keep the earlier. With the primary
            // alone the result stays 0 and counts as matched.
            if (largest == 0 || area(displays[i].geometry) > area(displays[largest].geometry))
                largest = i;
        }
        return {largest, true};
    }
    bool isNumber = false;
    const int place = wanted.toInt(&isNumber);
    // With two displays "2" gives index 1, while "0", "3" and text that is no number fall through
    // to the unmatched primary.
    if (isNumber && place >= 1 && place <= displays.size())
        return {place - 1, true};
    return {0, false};
}

QString GuestDisplayPlacement::describe(const QString &name, const QRect &geometry)
{
    return QStringLiteral("name[%1] geometry[%2,%3 %4x%5]")
        .arg(name)
        .arg(geometry.x())
        .arg(geometry.y())
        .arg(geometry.width())
        .arg(geometry.height());
}

GuestDisplayPlacement::GuestDisplayPlacement(QString setting, QWindow *window,
                                             std::chrono::milliseconds returnDelay)
    : m_setting(std::move(setting))
    , m_window(window)
{
    // Starting a running timer begins the delay again, so a burst of screen signals ends in one
    // returnToSetting().
    m_returnTimer.setSingleShot(true);
    m_returnTimer.setInterval(returnDelay);
    connect(&m_returnTimer, &QTimer::timeout, this, &GuestDisplayPlacement::returnToSetting);
}

void GuestDisplayPlacement::start()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty() || !m_window)
        return;
    const QList<Display> displays = displaysOf(screens);
    const Choice choice = choose(m_setting, displays);
    if (!choice.matched) {
        QStringList found;
        for (int i = 0; i < displays.size(); ++i)
            found << QStringLiteral("%1: %2").arg(i + 1).arg(
                describe(displays[i].name, displays[i].geometry));
        logW(QStringLiteral("Монитор гостя: монитор[%1] не найден, остаёмся на основном; "
                            "найдены: %2")
                 .arg(m_setting.trimmed(), found.join(QStringLiteral("; "))));
    }
    placeOn(screens[choice.index], Reason::start);
    // Qt itself moves a window off a display that went only after this notification, always to
    // the primary, and hidden when the displays are not parts of one desktop: the window moves
    // on the notification, to where the setting wants it.
    connect(qApp, &QGuiApplication::screenRemoved, this, &GuestDisplayPlacement::onScreenRemoved);
    connect(qApp, &QGuiApplication::screenAdded, &m_returnTimer, qOverload<>(&QTimer::start));
    connect(qApp, &QGuiApplication::primaryScreenChanged, &m_returnTimer,
            qOverload<>(&QTimer::start));
}

void GuestDisplayPlacement::onScreenRemoved(QScreen *screen)
{
    if (screen != m_display)
        return;
    QList<QScreen *> screens = QGuiApplication::screens();
    // The list can still hold the display that is going, and it must not be chosen again.
    screens.removeAll(screen);
    if (screens.isEmpty()) {
        m_display = nullptr;
        return;
    }
    // The match flag is not consulted: the window has to go somewhere, so an unmatched setting
    // means the first remaining display.
    placeOn(screens[choose(m_setting, displaysOf(screens)).index], Reason::removed);
}

void GuestDisplayPlacement::returnToSetting()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    // A window that has a display stays there while the setting matches nothing, and nothing is
    // redone when it already stands on the chosen one.
    const Choice choice = choose(m_setting, displaysOf(screens));
    // With no display left the window had nowhere to wait: any display will do then.
    if ((choice.matched || !m_display) && screens[choice.index] != m_display)
        placeOn(screens[choice.index], Reason::returned);
}

void GuestDisplayPlacement::placeOn(QScreen *screen, Reason reason)
{
    if (!m_window)
        return;
    m_display = screen;
    // A full-screen window keeps the display it went full screen on: it leaves full screen,
    // moves, and goes full screen on the new one.
    if (m_window->visibility() == QWindow::FullScreen)
        m_window->showNormal();
    m_window->setScreen(screen);
    m_window->setGeometry(screen->geometry());
    m_window->showFullScreen();
    logI(QStringLiteral("Монитор гостя: %1 reason[%2]")
             .arg(describe(screen->name(), screen->geometry()), reasonText(reason)));
}
