#pragma once

#include <QList>
#include <QString>

#include "text_item.h"

class Promotion;

// The markup of promotion names. Only what is read here means anything: hidden parts between
// "!hide!" markers, promo codes between "!code!" markers and colour tags ("@GENERAL@" ...);
// every other character, tag-like or not, stays text. Markers that do not pair up stay in the
// text as they were written.
class ToolsRichText
{
public:
    // One `text` item without the hidden part: from the first "!hide!" to the last, both
    // markers and line breaks included.
    static QList<TextItem> prepareText(const QString &text);
    // Cuts every `text` item at "!code!" (any letter case): text, code, text, ...
    static void splitByPromocode(QList<TextItem> &items);
    // Cuts the `text` items at each colour tag in turn (any letter case); tags inside a code
    // or inside an earlier colour stay literal.
    static void splitByColors(QList<TextItem> &items);
    // The styled items of a promotion's name with at most `maxLines` lines (0: all).
    static QList<TextItem> nameTextItems(const Promotion &promotion, int maxLines);
    // Prices in a dish name ("2 500 ₽", "90 ₽") held together by no-break spaces.
    static QString prepareDishName(const QString &name);

private:
    static void splitBy(QList<TextItem> &items, const QString &marker, TextItemType type);
};
