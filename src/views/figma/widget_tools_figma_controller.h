#pragma once

#include <chrono>

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "support/tools/tools_event_bus.h"

class ToolsFigma;

// What the design-mock overlay shows: the switch, the fetch's state and picture from
// ToolsFigma (re-read on every EventFigmaUpdate), and the overlay's own shift, opacity and
// panel. The picture is decoded only while the overlay is on.
class WidgetToolsFigmaController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isEnabled READ isEnabled NOTIFY figmaChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY figmaChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY figmaChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY figmaChanged)
    Q_PROPERTY(qreal topOffset READ topOffset NOTIFY topOffsetChanged)
    Q_PROPERTY(qreal alpha READ alpha NOTIFY alphaChanged)
    Q_PROPERTY(bool isPanelShown READ isPanelShown NOTIFY panelChanged)

public:
    static constexpr qreal kMinTopOffset = -2000;
    static constexpr qreal kMaxTopOffset = 4000;
    static constexpr qreal kTapStep = 0.1;
    static constexpr qreal kHoldStep = 0.2;
    static constexpr std::chrono::milliseconds kPressDelay{500};
    static constexpr std::chrono::milliseconds kRepeatPeriod{15};

    explicit WidgetToolsFigmaController(QObject *parent = nullptr);
    WidgetToolsFigmaController(ToolsFigma &figma, ToolsEventBus &bus, QObject *parent = nullptr);

    // The press-and-hold delay and repetition; tests shrink them.
    void setPressTimings(std::chrono::milliseconds delay, std::chrono::milliseconds period);

    bool isEnabled() const { return m_isEnabled; }
    bool isLoading() const { return m_isLoading; }
    bool hasImage() const { return !m_image.isNull(); }
    // The decoded frame, drawn by FigmaMockImage.
    QImage image() const { return m_image; }
    // The last fetch's error, or "null" when there is none.
    QString errorText() const { return m_errorText; }
    qreal topOffset() const { return m_topOffset; }
    qreal alpha() const { return m_alpha; }
    bool isPanelShown() const { return m_isPanelShown; }

    // Kept within -2000 ... 4000.
    Q_INVOKABLE void setTopOffset(qreal x);
    Q_INVOKABLE void setAlpha(qreal a);
    Q_INVOKABLE void showPanel();
    Q_INVOKABLE void hidePanel();
    // Touch down on plus (true) or minus (false): after the delay the mock moves by 0.2 each
    // period while held; a shorter tap moves it by 0.1 when released.
    Q_INVOKABLE void startPressTimer(bool isIncrement);
    Q_INVOKABLE void stopPressTimer();

Q_SIGNALS:
    void figmaChanged();
    void topOffsetChanged();
    void alphaChanged();
    void panelChanged();

private:
    void rebuild();
    void startContinuousIncrement();
    void stopContinuousIncrement();
    qreal step(qreal size) const { return m_isIncrement ? size : -size; }

    ToolsFigma &m_figma;
    bool m_isEnabled = false;
    bool m_isLoading = false;
    QByteArray m_decodedBytes;
    QImage m_image;
    QString m_errorText;
    qreal m_topOffset = 0;
    qreal m_alpha = 0.7;
    bool m_isPanelShown = true;
    bool m_isIncrement = false;
    bool m_repeatStarted = false;
    QTimer m_pressTimer;
    QTimer m_repeatTimer;
    EventBusSubscription m_updates;
};
