/*
 * Mirrors the state of ToolsFigma for the overlay and handles the buttons that shift it. Each
 * EventFigmaUpdate runs rebuild(), which copies the state, decodes the picture if its bytes
 * changed and emits figmaChanged(). Two timers serve a press: a single-shot one waits out the
 * delay, then a repeating one moves the mock until release.
 */
#include "widget_tools_figma_controller.h"

#include <algorithm>

#include "support/libs/figma/event_figma_update.h"
#include "support/libs/figma/tools_figma.h"
#include "support/libs/images/image_decode_error.h"
#include "support/libs/images/image_decoder.h"
#include "support/libs/logger/logger_extension.h"

WidgetToolsFigmaController::WidgetToolsFigmaController(ToolsFigma &figma, ToolsEventBus &bus,
                                                       QObject *parent)
    : QObject(parent)
    , m_figma(figma)
{
    m_pressTimer.setSingleShot(true);
    m_pressTimer.setInterval(kPressDelay);
    m_repeatTimer.setInterval(kRepeatPeriod);
    connect(&m_pressTimer, &QTimer::timeout, this,
            &WidgetToolsFigmaController::startContinuousIncrement);
    connect(&m_repeatTimer, &QTimer::timeout, this,
            [this] { setTopOffset(m_topOffset + step(kHoldStep)); });
    m_updates = EventBusSubscription(
        bus.subscribe<EventFigmaUpdate>([this](const EventFigmaUpdate &) { rebuild(); }));
    // Picks up the state that existed before the subscription.
    rebuild();
}

void WidgetToolsFigmaController::setPressTimings(std::chrono::milliseconds delay,
                                                 std::chrono::milliseconds period)
{
    m_pressTimer.setInterval(delay);
    m_repeatTimer.setInterval(period);
}

void WidgetToolsFigmaController::rebuild()
{
    m_isEnabled = m_figma.isFigmaEnabled();
    m_isLoading = m_figma.isLoading();
    m_errorText = m_figma.loadError().value_or(QStringLiteral("null"));
    // With the overlay off the bytes count as empty, so the picture is dropped below and decoded
    // again when it is switched on.
    const QByteArray bytes = m_isEnabled ? m_figma.imageBytes() : QByteArray();
    if (bytes.isEmpty()) {
        m_decodedBytes.clear();
        m_image = QImage();
    } else if (bytes != m_decodedBytes) {
        // Remembered before decoding, so bytes that fail are not decoded and logged again on every
        // update.
        m_decodedBytes = bytes;
        try {
            m_image = ImageDecoder().decode(bytes);
        } catch (const ImageDecodeError &error) {
            logE(QStringLiteral("Error"), error);
            m_image = QImage();
        }
    }
    Q_EMIT figmaChanged();
}

void WidgetToolsFigmaController::setTopOffset(qreal x)
{
    // At 3999.9 a hold step of 0.2 stops at 4000.
    m_topOffset = std::clamp(x, kMinTopOffset, kMaxTopOffset);
    Q_EMIT topOffsetChanged();
}

void WidgetToolsFigmaController::setAlpha(qreal a)
{
    m_alpha = a;
    Q_EMIT alphaChanged();
}

void WidgetToolsFigmaController::showPanel()
{
    m_isPanelShown = true;
    Q_EMIT panelChanged();
}

void WidgetToolsFigmaController::hidePanel()
{
    m_isPanelShown = false;
    Q_EMIT panelChanged();
}

void WidgetToolsFigmaController::startPressTimer(bool isIncrement)
{
    m_pressTimer.stop();
    m_isIncrement = isIncrement;
    // Lets stopPressTimer() tell a tap from a hold.
    m_repeatStarted = false;
    m_pressTimer.start();
}

void WidgetToolsFigmaController::startContinuousIncrement()
{
    m_repeatTimer.stop();
    m_repeatStarted = true;
    m_repeatTimer.start();
}

void WidgetToolsFigmaController::stopPressTimer()
{
    // Stopped first, or a short tap would start the repetition after release.
    m_pressTimer.stop();
    // Released before 500 ms, plus moves by 0.1 and minus by -0.1. After a hold the repeat timer
    // has done the moving, so no tap step is added.
    if (!m_repeatStarted)
        setTopOffset(m_topOffset + step(kTapStep));
    // Comes after the check above because it resets m_repeatStarted.
    stopContinuousIncrement();
}

void WidgetToolsFigmaController::stopContinuousIncrement()
{
    m_repeatTimer.stop();
    m_repeatStarted = false;
}
