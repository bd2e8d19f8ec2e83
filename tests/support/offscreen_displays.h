#pragma once

#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>

class QPlatformNativeInterface;

// Plugs displays in and out of the offscreen platform, which tells the application through
// Qt's screen added and removed notifications as a real platform does. The primary display the
// tests run on stays throughout; the platform's first configuration comes back at the end.
class OffscreenDisplays
{
public:
    struct Display
    {
        QString name;
        QRect geometry;
    };

    OffscreenDisplays();
    ~OffscreenDisplays();
    OffscreenDisplays(const OffscreenDisplays &) = delete;
    OffscreenDisplays &operator=(const OffscreenDisplays &) = delete;

    // False on another platform: the test has nothing to plug displays into.
    bool isAvailable() const { return m_configure != nullptr; }
    // The primary, then these.
    void plug(const QList<Display> &displays);

private:
    using Configure = void (*)(const QJsonObject &, QPlatformNativeInterface *);

    QPlatformNativeInterface *m_native = nullptr;
    Configure m_configure = nullptr;
    QJsonObject m_original;
};
