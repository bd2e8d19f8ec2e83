/*
 * Checks screenshots one at a time against the item tree they show and files each picture for
 * later viewing. Every look builds a new checker, fills it with the two tables of exceptions below
 * and returns the faults it finds. The sheets gather in the object from look to look and reach the
 * disk only through `writeSheets`.
 */
#include "screen_review.h"

#include <QDir>
#include <QImage>

#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "support/registry/registry.h"
#include "visual_checker.h"

namespace {

// Texts the design subdues on purpose, by the item's name and the role it is drawn in; they
// only need to be seen, not to stand out.
struct Subdued
{
    const char *objectName;
    // A pointer to a member function, called on the roles fetched at each look, so the allowed
    // colour follows the design active at that moment.
    DesignTextStyle (DesignRoles::*role)() const;
    const char *reason;
};

// A name may appear more than once: `loyaltyTileTitle` is listed with two roles, and either colour
// is then accepted for it.
const Subdued kSubdued[] = {
    {"discountValue", &DesignRoles::orderSummaryZero, "no discount: a zero recedes"},
    {"discountCurrency", &DesignRoles::orderSummaryZero, "no discount: a zero recedes"},
    {"pointsValue", &DesignRoles::orderSummaryZero, "no points spent: a zero recedes"},
    {"orderItemPrice", &DesignRoles::orderModifierCost, "a modifier at no cost recedes"},
    {"loyaltyTileTitle", &DesignRoles::loyaltyPromotionsInactiveText,
     "no promotion applied: the tile recedes"},
    {"loyaltyTileNumber", &DesignRoles::loyaltyPromotionsInactiveText,
     "no promotion applied: the tile recedes"},
    {"loyaltyTileTitle", &DesignRoles::loyaltyBonusesInactiveText,
     "no points earned: the tile recedes"},
    {"loyaltyTileNumber", &DesignRoles::loyaltyBonusesInactiveText,
     "no points earned: the tile recedes"},
};

// Texts cut with an ellipsis by design, whatever room is left.
struct Elided
{
    const char *objectName;
    const char *reason;
};

const Elided kElided[] = {
    {"clientName", "the guest's name keeps to one line and ends in an ellipsis when too long"},
    {"dishName", "a dish name takes two lines at the smallest size, then ends in an ellipsis"},
    {"labelText", "a modern promotion label keeps to one line and ends in an ellipsis"},
};

} // namespace

ScreenReview::ScreenReview(QString directory)
    : m_directory(std::move(directory))
{}

QStringList ScreenReview::look(QQuickItem *root, const QImage &shot, const QString &style,
                               const QString &theme, QSize size, const QString &state)
{
    const QString where = QStringLiteral("%1 %2 %3x%4 %5")
                              .arg(style, theme)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(state);
    VisualChecker checker;
    const DesignRoles roles = service<ServiceOrvelDesign>().roles();
    for (const Subdued &subdued : kSubdued)
        checker.allowSubdued(QString::fromLatin1(subdued.objectName),
                             (roles.*subdued.role)().color);
    for (const Elided &elided : kElided)
        checker.allowElided(QString::fromLatin1(elided.objectName));
    const QString sheet =
        QStringLiteral("%1_%2x%3").arg(style).arg(size.width()).arg(size.height());
    // `operator[]` creates the sheet when its key first appears. Themes and states are not part of
    // the key, so they share a sheet and are told apart by the caption.
    m_sheets[sheet].add(theme + QStringLiteral(" · ") + state, shot);
    return checker.check(root, shot, where);
}

bool ScreenReview::writeSheets() const
{
    bool written = true;
    // `save` stands to the left of `&& written`, so one failed sheet does not stop the others from
    // being written.
    for (const auto &[name, sheet] : m_sheets)
        written =
            sheet.save(QDir(m_directory).filePath(QStringLiteral("sheet_%1.png").arg(name))) &&
            written;
    return written;
}
