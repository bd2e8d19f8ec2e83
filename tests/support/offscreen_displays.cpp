/*
 * Adds displays to Qt's offscreen platform by passing it an edited copy of its JSON configuration
 * through functions from the native interface. The constructor saves the original configuration,
 * plug() builds on it and the destructor puts it back. On other platforms the constructor stops
 * early.
 */
#include "offscreen_displays.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <qpa/qplatformnativeinterface.h>

OffscreenDisplays::OffscreenDisplays()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return;
    m_native = QGuiApplication::platformNativeInterface();
    using Read = QJsonObject (*)(QPlatformNativeInterface *);
    const auto read =
        reinterpret_cast<Read>(m_native->nativeResourceForIntegration("configuration"));
    if (!read)
        return;
    m_original = read(m_native);
    m_configure =
        reinterpret_cast<Configure>(m_native->nativeResourceForIntegration("setConfiguration"));
}

OffscreenDisplays::~OffscreenDisplays()
{
    if (m_configure)
        m_configure(m_original, m_native);
}

void OffscreenDisplays::plug(const QList<Display> &displays)
{
    // Starts from the original first screen on each call, so displays replace earlier ones:
    // plug({A}) and then plug({B}) leaves that screen and B.
    QJsonArray screens{m_original[QLatin1String("screens")].toArray().first()};
    for (const Display &d : displays)
        screens.append(QJsonObject{{QStringLiteral("name"), d.name},
                                   {QStringLiteral("x"), d.geometry.x()},
                                   {QStringLiteral("y"), d.geometry.y()},
                                   {QStringLiteral("width"), d.geometry.width()},
                                   {QStringLiteral("height"), d.geometry.height()}});
    QJsonObject configuration = m_original;
    configuration[QLatin1String("screens")] = screens;
    m_configure(configuration, m_native);
}
