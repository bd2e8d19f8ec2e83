/*
 * Looks for layout and legibility faults in a Qt Quick scene by setting its item tree against a
 * picture of it. `shownTexts` walks the tree in paint order, notes faults of geometry on the way
 * and returns the texts left uncovered; `check` then measures the contrast of each on the picture
 * and compares them in pairs for overlap. Exceptions have to be given through `allowSubdued` and
 * `allowElided` before `check` is called. Geometry is kept in scene units and scaled by the
 * picture's device pixel ratio only where pixels are read.
 */
#include "visual_checker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/tools/contrast.h"

namespace {

// Rounding of the scene graph: boxes may touch or miss by this much.
constexpr qreal kTolerance = 1.0;
// Pixels this close to the text's colour in every channel are taken as the text's own.
constexpr int kTextPixelDistance = 40;
// Enough pixels to know a box's background; larger boxes are sampled on a grid.
constexpr int kMaxSamples = 4096;

// `inherits` compares class names along the inheritance chain, so types derived from `QQuickText`
// match too and no private Qt header is needed.
bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText");
}

// Whether a window-wide item of this kind hides what was drawn before it.
bool isOpaqueLayer(const QQuickItem *item)
{
    if (!(item->flags() & QQuickItem::ItemHasContents) || isText(item))
        return false;
    // An item without a `color` property counts as covering. With one, any alpha above zero is
    // enough, so a half-transparent scrim counts as well.
    const QVariant colour = item->property("color");
    return !colour.isValid() || colour.value<QColor>().alpha() > 0;
}

// The QML type of an item, without the engine's suffix ("WidgetOrder_QMLTYPE_12").
QString typeName(const QQuickItem *item)
{
    QString name = QString::fromLatin1(item->metaObject()->className());
    // Where the suffix is absent `indexOf` gives -1, and `left(-1)` returns the whole string.
    // `QQuickRectangle` therefore ends up as `Rectangle`.
    name = name.left(name.indexOf(QLatin1String("_QML")));
    if (name.startsWith(QLatin1String("QQuick")))
        name = name.mid(6);
    return name;
}

// objectName, or the path of the QML types and ids from the checked root to the item.
QString nameOf(const QQuickItem *item, const QQuickItem *root)
{
    QString text;
    if (isText(item))
        text = QStringLiteral(" \"%1\"").arg(item->property("text").toString());
    if (!item->objectName().isEmpty())
        return item->objectName() + text;
    QStringList path;
    // Stops at the root's parent, so the root itself can open the path. Ancestors with no id, no
    // objectName and no QML type of their own are skipped; the item itself is always named.
    for (const QQuickItem *at = item; at && at != root->parentItem(); at = at->parentItem()) {
        const QQmlContext *context = qmlContext(at);
        const QString id =
            context ? context->nameForObject(const_cast<QQuickItem *>(at)) : QString();
        const bool ownType = QByteArray(at->metaObject()->className()).contains("_QML");
        if (at == item || ownType || !id.isEmpty() || !at->objectName().isEmpty())
            path.prepend(typeName(at) + (id.isEmpty() ? QString() : QLatin1Char('#') + id) +
                         (at->objectName().isEmpty()
                              ? QString()
                              : QLatin1Char('(') + at->objectName() + QLatin1Char(')')));
    }
    return path.join(QLatin1Char('/')) + text;
}

// Where a text's glyphs lie in its own box: its content placed by its alignment and padding.
QRectF paintedBox(const QQuickItem *text)
{
    const qreal left = text->property("leftPadding").toReal();
    const qreal right = text->property("rightPadding").toReal();
    const qreal top = text->property("topPadding").toReal();
    const qreal bottom = text->property("bottomPadding").toReal();
    const qreal width = text->property("contentWidth").toReal();
    const qreal height = text->property("contentHeight").toReal();
    // The room left for alignment to distribute. A box 100 wide with paddings of 10 and content 40
    // wide has 40 free, so centred text starts at 10 + 20 = 30. Content larger than the box makes
    // this negative and moves centred or right-aligned text out past the left edge.
    const qreal freeX = text->width() - left - right - width;
    const qreal freeY = text->height() - top - bottom - height;
    // The effective value is read because layout mirroring can turn the alignment that was set.
    const int horizontal = text->property("effectiveHorizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    qreal x = left;
    if (horizontal & Qt::AlignRight)
        x += freeX;
    else if (horizontal & Qt::AlignHCenter)
        x += freeX / 2;
    qreal y = top;
    if (vertical & Qt::AlignBottom)
        y += freeY;
    else if (vertical & Qt::AlignVCenter)
        y += freeY / 2;
    return QRectF(x, y, width, height);
}

bool contains(const QRectF &outer, const QRectF &inner)
{
    // The outer box grows by the tolerance on every side: an inner box starting at -0.8 still lies
    // within one starting at 0.
    return outer.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(inner);
}

// Lays `over` on an opaque `under`. The alpha comes separately because the caller combines the
// colour's own alpha with the opacity of the item and its ancestors; the alpha stored in `over` is
// ignored.
QColor blend(const QColor &over, const QColor &under, double alpha)
{
    return QColor::fromRgbF(float(over.redF() * alpha + under.redF() * (1 - alpha)),
                            float(over.greenF() * alpha + under.greenF() * (1 - alpha)),
                            float(over.blueF() * alpha + under.blueF() * (1 - alpha)));
}

bool near(QRgb pixel, const QColor &colour)
{
    return std::abs(qRed(pixel) - colour.red()) <= kTextPixelDistance &&
           std::abs(qGreen(pixel) - colour.green()) <= kTextPixelDistance &&
           std::abs(qBlue(pixel) - colour.blue()) <= kTextPixelDistance;
}

// The most frequent colour of `area` in the picture, leaving out pixels near `text` (the
// glyphs and their smoothed edges) unless nothing else is there.
QColor dominantBackground(const QImage &picture, const QRect &area, const QColor &text)
{
    // The same step is used in both directions. An area of 400 x 160 has 64000 pixels; divided by
    // 4096 that is 15.6, whose root rounded up is 4, which leaves 100 x 40 samples.
    const int step =
        std::max(1, int(std::ceil(std::sqrt(double(area.width()) * area.height() / kMaxSamples))));
    // Each bin holds its number of pixels and the sums of their red, green and blue, from which
    // the average is taken at the end.
    std::map<QRgb, std::pair<int, std::array<qint64, 3>>> bins;
    std::map<QRgb, std::pair<int, std::array<qint64, 3>>> textBins;
    for (int y = area.top(); y <= area.bottom(); y += step) {
        // Reading a line as `QRgb` needs a picture of 32 bits per pixel and an area inside it;
        // `check` converts the picture and cuts the area beforehand.
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = area.left(); x <= area.right(); x += step) {
            const QRgb pixel = line[x];
            // Colours that differ only by noise share a bin.
            const QRgb key = qRgb(qRed(pixel) >> 3, qGreen(pixel) >> 3, qBlue(pixel) >> 3);
            auto &bin = near(pixel, text) ? textBins[key] : bins[key];
            ++bin.first;
            bin.second[0] += qRed(pixel);
            bin.second[1] += qGreen(pixel);
            bin.second[2] += qBlue(pixel);
        }
    }
    // When text and background are nearly alike, all samples land in `textBins`. Using them then
    // lets the poor contrast be measured.
    const auto &from = bins.empty() ? textBins : bins;
    const auto best = std::max_element(from.begin(), from.end(), [](const auto &a, const auto &b) {
        return a.second.first < b.second.first;
    });
    // Reached only for an empty area, since any other gives at least its top-left pixel.
    if (best == from.end())
        return text;
    // Averaging the pixels restores the full range that the key lost: a plain channel of 250 has
    // key 31 but comes back as 250.
    const int count = best->second.first;
    return QColor(int(best->second.second[0] / count), int(best->second.second[1] / count),
                  int(best->second.second[2] / count));
}

} // namespace

void VisualChecker::allowSubdued(const QString &objectName, const QColor &colour)
{
    // Appends, so one name can carry several colours. `rgb()` reports full opacity, here and in
    // `isSubdued`, so colours are matched without regard to their alpha.
    m_subdued[objectName].append(colour.rgb());
}

void VisualChecker::allowElided(const QString &objectName)
{
    m_elided.append(objectName);
}

bool VisualChecker::isSubdued(const Text &text) const
{
    // Name and present colour must both match: the same item drawn in another colour is held to
    // the full text contrast.
    const auto found = m_subdued.constFind(text.item->objectName());
    return found != m_subdued.cend() &&
           found->contains(text.item->property("color").value<QColor>().rgb());
}

QStringList VisualChecker::check(QQuickItem *root, const QImage &picture,
                                 const QString &where) const
{
    QStringList faults;
    const QList<Text> texts = shownTexts(root, faults);
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const qreal ratio = picture.devicePixelRatio();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const Text &text = texts[i];
        // Scales to picture pixels, widens to whole ones and cuts to the picture. At a ratio of 2,
        // a top edge at 10.3 becomes 20.6 and the area starts at row 20.
        const QRect area =
            QRectF(text.visible.topLeft() * ratio, text.visible.bottomRight() * ratio)
                .toAlignedRect()
                .intersected(image.rect());
        if (!area.isEmpty()) {
            // Opacity multiplies down the tree: a text at 0.5 in a parent at 0.5 is drawn at 0.25.
            // The climb goes on above the checked root, because those ancestors fade the picture
            // too.
            double opacity = 1;
            for (const QQuickItem *at = text.item; at; at = at->parentItem())
                opacity *= at->opacity();
            const QColor own = text.item->property("color").value<QColor>();
            const QColor background = dominantBackground(image, area, own);
            const QColor drawn = blend(own, background, opacity * own.alphaF());
            const double contrast = Contrast::ratio(drawn, background);
            const double needed = isSubdued(text) ? Contrast::kSubdued : Contrast::kText;
            if (contrast < needed)
                faults << QStringLiteral("%1 has contrast %2:1 (%3 on %4), under %5:1")
                              .arg(text.name)
                              .arg(contrast, 0, 'f', 2)
                              .arg(drawn.name(), background.name())
                              .arg(needed);
        }
        // Starting after `i` reports a pair once. Both sides of the common area must exceed the
        // tolerance, so boxes that touch along an edge pass.
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const QRectF common = text.visible.intersected(texts[j].visible);
            if (common.width() > kTolerance && common.height() > kTolerance)
                faults << QStringLiteral("%1 overlaps %2").arg(text.name, texts[j].name);
        }
    }
    // Done last, so that the faults noted by `shownTexts` get the prefix as well.
    for (QString &fault : faults)
        fault.prepend(where + QStringLiteral(": "));
    return faults;
}

QList<VisualChecker::Text> VisualChecker::shownTexts(QQuickItem *root, QStringList &faults) const
{
    QList<Text> texts;
    const QQuickWindow *window = root->window();
    // Without a window this is a null rectangle that nothing intersects: no text is returned for
    // the contrast and overlap checks, though elided and oversized texts are still reported.
    const QRectF windowRect = window ? QRectF(QPointF(0, 0), window->size()) : QRectF();

    // In paint order: children by z, those below zero under their parent.
    std::function<void(QQuickItem *, const QRectF &)> visit = [&](QQuickItem *item,
                                                                  const QRectF &clip) {
        // Returning here skips the whole subtree, which Qt Quick does not show either.
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        const QRectF sceneRect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // An item's own clipping affects only its children; the item itself is measured against
        // the `clip` handed down to it.
        const QRectF innerClip = item->clip() ? clip.intersected(sceneRect) : clip;
        QList<QQuickItem *> children = item->childItems();
        // The sort is stable because siblings of equal z are painted in the order of the child
        // list.
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
        auto child = children.begin();
        for (; child != children.end() && (*child)->z() < 0; ++child)
            visit(*child, innerClip);

        // What lies under a window-wide layer (a scrim, a barrier) is meant to recede.
        if (isOpaqueLayer(item) && contains(sceneRect, windowRect))
            texts.clear();
        // Items without contents, such as those used only for layout, draw nothing and may reach
        // past the window; their children are visited on their own.
        const bool draws = (item->flags() & QQuickItem::ItemHasContents) || isText(item);
        const QRectF shown = sceneRect.intersected(clip);
        // Only what crosses the window's edge is reported. An item wholly outside does not
        // intersect the window and passes.
        if (draws && shown.intersects(windowRect) && !contains(windowRect, shown))
            faults << QStringLiteral("%1 lies partly outside the window").arg(nameOf(item, root));
        if (isText(item) && !item->property("text").toString().trimmed().isEmpty()) {
            const QRectF box = item->mapRectToScene(paintedBox(item));
            const QRectF visible = box.intersected(clip).intersected(windowRect);
            const QString name = nameOf(item, root);
            // The size is tested only when elision was not reported, so a text gets at most one of
            // these two faults. A text allowed to be elided still has to fit its box.
            if (item->property("truncated").toBool() && !m_elided.contains(item->objectName()))
                faults << QStringLiteral("%1 is elided").arg(name);
            else if (item->property("contentWidth").toReal() > item->width() + kTolerance ||
                     item->property("contentHeight").toReal() > item->height() + kTolerance)
                faults << QStringLiteral("%1 is larger than its box (%2 x %3 in %4 x %5)")
                              .arg(name)
                              .arg(item->property("contentWidth").toReal())
                              .arg(item->property("contentHeight").toReal())
                              .arg(item->width())
                              .arg(item->height());
            if (!visible.isEmpty()) {
                // Compares the part left by the clipping ancestors with the whole box. A text
                // clipped away entirely, like a row scrolled out of a list, has an empty `visible`
                // and never gets here.
                if (!contains(box.intersected(clip), box))
                    faults << QStringLiteral("%1 is cut by a clipping parent").arg(name);
                // Joins the list at its place in paint order, so a window-wide layer visited later
                // removes it again.
                texts.append(Text{item, box, visible, name});
            }
        }
        // Goes on from where the first loop stopped: children at zero and above are painted over
        // their parent, and so are visited after it.
        for (; child != children.end(); ++child)
            visit(*child, innerClip);
    };
    // Nothing clips the root but the window, which is checked for itself.
    visit(root, QRectF(-1e6, -1e6, 2e6, 2e6));
    return texts;
}
