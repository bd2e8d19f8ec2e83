#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Keeps the price column of all order rows at one width: every price cell reports its natural
// width once laid out, and when all expected cells have reported, the widest one is in force.
// While a new order is measured the last complete width stays in force: dropping it would lay
// every row out twice per update and let the column jump for a frame.
class WidgetOrderItemPriceWidthController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        int expectedCount READ expectedCount WRITE setExpectedCount NOTIFY expectedCountChanged)
    Q_PROPERTY(qreal widthInForce READ widthInForce NOTIFY widthInForceChanged)

public:
    using QObject::QObject;

    int expectedCount() const { return m_expectedCount; }
    void setExpectedCount(int count);
    // 0 until a set of measurements was complete.
    qreal widthInForce() const { return m_widthInForce; }

    Q_INVOKABLE void checkWidth(qreal width);
    Q_INVOKABLE void reset();
    // A new order: measuring starts over for `expectedCount` cells, and every cell laid out
    // already is asked to report again; the width in force changes only when they all have.
    Q_INVOKABLE void restart(int expectedCount);

Q_SIGNALS:
    void expectedCountChanged();
    void widthInForceChanged();
    void restarted();

private:
    qreal m_maxWidth = 0;
    int m_expectedCount = 0;
    int m_measuredCount = 0;
    bool m_fullCreated = false;
    qreal m_widthInForce = 0;
};
