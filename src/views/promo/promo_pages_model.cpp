/*
 * Turns the promotion bar's pages into list rows, repeating them so the view can keep turning
 * forward. setPages() builds the dish cards of each page up front, and data() maps a row back to
 * its page by remainder. A changed number of pages resets the rows, while changed content alone is
 * announced through dataChanged.
 */
#include "promo_pages_model.h"

PromoPagesModel::PromoPagesModel(const ToolsMapperDecimal &mapper, QObject *parent)
    : QAbstractListModel(parent)
    , m_mapper(mapper)
{}

bool PromoPagesModel::setPages(const QList<PromoBarPage> &pages, bool upperCase)
{
    QList<Page> next;
    next.reserve(pages.size());
    for (const PromoBarPage &page : pages) {
        QVariantList dishes;
        for (const Recommendation &recommendation : page.recommendations)
            dishes.append(
                QVariant::fromValue(RecommendationCard::from(recommendation, upperCase, m_mapper)));
        next.append(Page{page, dishes});
    }
    // The row count follows from the number of pages alone, so with equal sizes no row appears or
    // goes and a reset can be spared.
    if (next.size() != m_pages.size()) {
        beginResetModel();
        m_pages = std::move(next);
        m_upperCase = upperCase;
        endResetModel();
        return true;
    }
    // Page compares its source page, not its cards, so the capitals flag is compared too: it
    // alters the cards' texts while the pages stay equal.
    if (next == m_pages && upperCase == m_upperCase)
        return false;
    m_pages = std::move(next);
    m_upperCase = upperCase;
    // Only the rows in view have delegates; the rest read the new pages when they come.
    Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    return false;
}

int PromoPagesModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Three pages give 300 rows, and row 100 shows page 100 % 3 = 1.
    return m_pages.size() > 1 ? int(m_pages.size()) * kRounds : int(m_pages.size());
}

QVariant PromoPagesModel::data(const QModelIndex &index, int role) const
{
    // An empty list has to leave here, as the remainder below would divide by zero.
    if (!index.isValid() || m_pages.isEmpty())
        return {};
    const Page &entry = m_pages.at(index.row() % m_pages.size());
    const PromoBarPage &page = entry.page;
    switch (role) {
    case IsPromotionRole:
        return page.isPromotion();
    case NameRole:
        return page.isPromotion() ? page.promotion->name() : QString();
    case TagsRole:
        return page.isPromotion() ? page.promotion->tags() : QStringList();
    case ImageUrlRole:
        return page.isPromotion() ? page.promotion->imageUrl() : QString();
    case DishesRole:
        return entry.dishes;
    default:
        return {};
    }
}

QHash<int, QByteArray> PromoPagesModel::roleNames() const
{
    return {{IsPromotionRole, "isPromotion"},
            {NameRole, "name"},
            {TagsRole, "tags"},
            {ImageUrlRole, "imageUrl"},
            {DishesRole, "dishes"}};
}
