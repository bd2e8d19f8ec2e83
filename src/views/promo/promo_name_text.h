#pragma once

#include <memory>

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QTextLayout>
#include <QtQml/qqmlregistration.h>

#include "app/tools/text_item.h"

class ServiceOrvelDesign;

// A promotion's marked-up name in its card: promo codes in the accent colour, coloured runs
// on rounded highlights of the style's colour, at most `maxLines` lines in the largest font
// size (down to half of `font`'s) that fits the item. Painted from a text layout: the name is
// outside input and is never read as HTML; only the promotion markup means anything.
class PromoNameText : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines NOTIFY maxLinesChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(qreal lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY accentColorChanged)
    Q_PROPERTY(bool centered READ centered WRITE setCentered NOTIFY centeredChanged)
    Q_PROPERTY(bool upperCase READ upperCase WRITE setUpperCase NOTIFY upperCaseChanged)
    // Drawn at the bottom of the item instead of the top.
    Q_PROPERTY(bool alignBottom READ alignBottom WRITE setAlignBottom NOTIFY alignBottomChanged)
    Q_PROPERTY(qreal fittedSize READ fittedSize NOTIFY laidOut)
    Q_PROPERTY(qreal contentHeight READ contentHeight NOTIFY laidOut)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY laidOut)
    Q_PROPERTY(int highlightCount READ highlightCount NOTIFY laidOut)

public:
    explicit PromoNameText(QQuickItem *parent = nullptr);
    explicit PromoNameText(const ServiceOrvelDesign &design, QQuickItem *parent = nullptr);
    ~PromoNameText() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int maxLines);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    qreal lineHeight() const { return m_lineHeight; }
    void setLineHeight(qreal lineHeight);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor accentColor() const { return m_accentColor; }
    void setAccentColor(const QColor &color);
    bool centered() const { return m_centered; }
    void setCentered(bool centered);
    bool upperCase() const { return m_upperCase; }
    void setUpperCase(bool upperCase);
    bool alignBottom() const { return m_alignBottom; }
    void setAlignBottom(bool alignBottom);

    qreal fittedSize() const { return m_fittedSize; }
    qreal contentHeight() const { return m_contentHeight; }
    int lineCount() const { return m_layout ? m_layout->lineCount() : 0; }
    int highlightCount() const { return int(m_highlights.size()); }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void nameChanged();
    void maxLinesChanged();
    void fontChanged();
    void lineHeightChanged();
    void colorChanged();
    void accentColorChanged();
    void centeredChanged();
    void upperCaseChanged();
    void alignBottomChanged();
    void laidOut();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    struct Highlight
    {
        QRectF box;
        QColor color;
    };

    void reparse();
    void relayout();
    // Lays the text out at `pixelSize`, `lineLimit` lines at most (0: all); its size.
    QSizeF layOut(qreal pixelSize, int lineLimit);
    void placeHighlights();

    const ServiceOrvelDesign &m_design;
    QString m_name;
    int m_maxLines = 0;
    QFont m_font;
    qreal m_lineHeight = 1;
    QColor m_color;
    QColor m_accentColor;
    bool m_centered = false;
    bool m_upperCase = false;
    bool m_alignBottom = false;

    QList<TextItem> m_items;
    QString m_text;
    qreal m_fittedSize = 0;
    qreal m_contentHeight = 0;
    std::unique_ptr<QTextLayout> m_layout;
    QList<Highlight> m_highlights;
};
