#pragma once

#include <QFont>
#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Texts that share one font size: each member reports the largest size at which its own text
// fits its box, and all of them take the smallest of those, so the dish names side by side on
// a carousel look alike.
class FontSizeGroup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum NOTIFY sizeChanged)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum NOTIFY sizeChanged)
    Q_PROPERTY(int size READ size NOTIFY sizeChanged)

public:
    explicit FontSizeGroup(QObject *parent = nullptr);

    int minimum() const { return m_minimum; }
    void setMinimum(int minimum);
    int maximum() const { return m_maximum; }
    void setMaximum(int maximum);
    // The smallest size any member needs; the maximum while there is none.
    int size() const;

    // The largest whole size from the minimum to the maximum at which `text` in `font`,
    // wrapped at words, takes at most `maxLines` lines and fits `width` x `height`.
    Q_INVOKABLE int fit(const QString &text, const QFont &font, qreal width, qreal height,
                        int maxLines, qreal lineHeight) const;
    // `member` needs `size`; it leaves the group when it is destroyed.
    Q_INVOKABLE void report(QObject *member, int size);

Q_SIGNALS:
    void sizeChanged();

private:
    int m_minimum = 1;
    int m_maximum = 1;
    QHash<QObject *, int> m_sizes;
};
