/*
 * Turns a marked-up promotion name into a list of typed items, and puts no-break spaces into dish
 * prices. nameTextItems() starts from one plain item and refines the list in place: promo codes
 * first, then one pass for each colour tag. splitBy() does each pass and cuts only items still of
 * type `text`, so the marker that claims a stretch first keeps it.
 */
#include "tools_rich_text.h"

#include <QRegularExpression>

#include "app/models/app_context/promotion.h"

QList<TextItem> ToolsRichText::prepareText(const QString &text)
{
    static const QRegularExpression kHidden(QStringLiteral("!hide![\\s\\S]*!hide!"));
    QString visible = text;
    visible.remove(kHidden);
    return {TextItem{visible, TextItemType::text, QString()}};
}

void ToolsRichText::splitBy(QList<TextItem> &items, const QString &marker, TextItemType type)
{
    QList<TextItem> result;
    result.reserve(items.size());
    for (const TextItem &item : std::as_const(items)) {
        if (item.type != TextItemType::text) {
            result.append(item);
            continue;
        }
        const QStringList parts = item.text.split(marker, Qt::KeepEmptyParts, Qt::CaseInsensitive);
        QList<TextItem> pieces;
        // Paired markers put the enclosed text at odd indexes: "a!code!b!code!c" gives a, b, c
        // with b as the code. Empty parts have to be kept for this, or in "!code!b!code!" b would
        // move to index 0 and become plain text.
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (!parts[i].isEmpty())
                pieces.append(TextItem{parts[i], i % 2 == 0 ? TextItemType::text : type, {}});
        }
        // A lone piece of plain text is the item itself, its unpaired marker left as written.
        const bool replaced =
            pieces.size() >= 2 || (pieces.size() == 1 && pieces.front().type != TextItemType::text);
        if (replaced)
            result.append(pieces);
        else
            result.append(item);
    }
    items = std::move(result);
}

void ToolsRichText::splitByPromocode(QList<TextItem> &items)
{
    splitBy(items, QStringLiteral("!code!"), TextItemType::promocode);
}

void ToolsRichText::splitByColors(QList<TextItem> &items)
{
    for (const TextItemType color : TextItemTypes::colors())
        splitBy(items, TextItemTypes::tag(color), color);
}

QList<TextItem> ToolsRichText::nameTextItems(const Promotion &promotion, int maxLines)
{
    QList<TextItem> items = prepareText(promotion.getNameText(maxLines));
    splitByPromocode(items);
    splitByColors(items);
    return items;
}

QString ToolsRichText::prepareDishName(const QString &name)
{
    static const QRegularExpression kGroupedPrice(QStringLiteral("(\\d+) (\\d+) ₽"));
    static const QRegularExpression kPrice(QStringLiteral("(\\d+) ₽"));
    QString text = name;
    // The longer pattern goes first: once kPrice had replaced the blank before ₽, "2 500 ₽" would
    // no longer match here and could still break after the 2.
    text.replace(kGroupedPrice, QStringLiteral("\\1\u00A0\\2\u00A0₽"));
    text.replace(kPrice, QStringLiteral("\\1\u00A0₽"));
    return text;
}
