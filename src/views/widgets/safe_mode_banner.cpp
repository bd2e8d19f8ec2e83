/*
 * Decides once, at construction, whether the banner is shown, then rebuilds its text every second
 * from the crash-loop and link services.
 */
#include "safe_mode_banner.h"

#include "app/services/service_crash_loop.h"
#include "app/services/service_rabbit.h"

namespace {
constexpr int kLinkCheckMs = 1000;
}

SafeModeBanner::SafeModeBanner(Sources sources, QObject *parent)
    : QObject(parent)
    , m_sources(sources)
    , m_shown(sources.crashLoop && sources.rabbit && sources.crashLoop->isSafeMode())
{
    // A true m_shown also means both sources are set, which refresh relies on when it dereferences
    // them.
    if (!m_shown)
        return;
    // Without this call the text would stay empty until the first timeout.
    refresh();
    m_linkCheck.setInterval(kLinkCheckMs);
    connect(&m_linkCheck, &QTimer::timeout, this, &SafeModeBanner::refresh);
    m_linkCheck.start();
}

void SafeModeBanner::refresh()
{
    const ServiceCrashLoop &crashLoop = *m_sources.crashLoop;
    QString text = QStringLiteral("Безопасный режим. Аварийных завершений за 30 минут: %1.")
                       .arg(crashLoop.uncleanEnds());
    if (crashLoop.restoredContext())
        text += QStringLiteral(" Показан последний заказ.");
    text += m_sources.rabbit->isConsuming() ? QStringLiteral(" Связь с кассой: есть")
                                            : QStringLiteral(" Связь с кассой: нет");
    // A tick that finds the same text emits nothing, so bindings are not evaluated again every
    // second.
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}
