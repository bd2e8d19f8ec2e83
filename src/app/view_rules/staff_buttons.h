#pragma once

#include <chrono>

#include <QObject>
#include <QTimer>

// The hidden staff entrances of the home screen: a double tap shows them, and they hide again
// on their own after a while or at once on the next double tap.
class StaffButtons : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)

public:
    static constexpr std::chrono::milliseconds kHideAfter{5000};

    explicit StaffButtons(std::chrono::milliseconds hideAfter = kHideAfter,
                          QObject *parent = nullptr);

    bool isVisible() const { return m_visible; }
    Q_INVOKABLE void onDoubleTap();

Q_SIGNALS:
    void visibleChanged();

private:
    void setVisible(bool visible);

    bool m_visible = false;
    QTimer m_hideTimer;
};
