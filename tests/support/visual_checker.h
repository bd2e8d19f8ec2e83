#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

class QQuickItem;

// Looks at a drawn screen the way a guest does: walks the item tree over the picture grabbed
// from its window and names every text that cannot be read or is cut, and every item that
// leaves the window.
//
// A text counts as read when its colour stands out (`Contrast`) from the colour actually behind it:
// the dominant colour of the picture inside the text's box, the text's own pixels left out. What a
// window-wide layer (a scrim, a dialog's barrier) lies over is not looked at: it is meant to
// recede.
class VisualChecker
{
public:
    // Texts named `objectName` drawn in `colour` are subdued on purpose (a zero value, an
    // inactive tile) and held to the lower contrast.
    void allowSubdued(const QString &objectName, const QColor &colour);
    // Texts named `objectName` are cut with an ellipsis by design (one line for a long name).
    void allowElided(const QString &objectName);

    // The faults of the tree under `root`, whose window drew `picture`; each names the item by
    // its objectName or its path of types and ids, prefixed by `where`.
    QStringList check(QQuickItem *root, const QImage &picture, const QString &where) const;

private:
    struct Text
    {
        QQuickItem *item;
        QRectF box;     // the painted text, in scene coordinates
        QRectF visible; // what of it the clipping ancestors leave
        QString name;
    };

    // The texts a guest sees, in paint order; layout faults go to `faults` on the way.
    QList<Text> shownTexts(QQuickItem *root, QStringList &faults) const;
    bool isSubdued(const Text &text) const;

    QHash<QString, QList<QRgb>> m_subdued;
    QStringList m_elided;
};
