#pragma once

#include <memory>

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QTextLayout>
#include <QtQml/qqmlregistration.h>

// A plain text, wrapped and centred, whose runs of digits are drawn in `highlightColor` and
// the rest in `color`; a text taller than `maximumHeight` is drawn smaller until it fits (down
// to half its size). Painted from a text layout, so the text is never read as markup.
class DigitHighlightedText : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY
                   highlightColorChanged)
    Q_PROPERTY(
        qreal maximumHeight READ maximumHeight WRITE setMaximumHeight NOTIFY maximumHeightChanged)

public:
    explicit DigitHighlightedText(QQuickItem *parent = nullptr);
    ~DigitHighlightedText() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor &color);
    // 0: no limit.
    qreal maximumHeight() const { return m_maximumHeight; }
    void setMaximumHeight(qreal height);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void textChanged();
    void fontChanged();
    void colorChanged();
    void highlightColorChanged();
    void maximumHeightChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Lines broken at the item's width (one line while it has none) in the largest font that
    // fits; sets the implicit size.
    void relayout();
    // Lays the text out in `font`; its height.
    qreal layOut(const QFont &font);

    QString m_text;
    QFont m_font;
    QColor m_color;
    QColor m_highlightColor;
    qreal m_maximumHeight = 0;
    std::unique_ptr<QTextLayout> m_layout;
};
