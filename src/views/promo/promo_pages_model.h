#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include "app/view_rules/promo_bar_pages.h"
#include "views/recommendation/recommendation_card.h"

class ToolsMapperDecimal;

// The pages of the promotion bar as an endless list: row r shows page r mod n, so the view
// can keep turning forward. With a single page there is one row and nothing to turn to.
// Pages are updated in place; only a change of their number resets the rows.
class PromoPagesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the promotion bar")

public:
    enum Role {
        IsPromotionRole = Qt::UserRole + 1,
        NameRole,
        TagsRole,
        ImageUrlRole,
        // The page's dish cards (RecommendationCard values).
        DishesRole,
    };
    Q_ENUM(Role)

    // Rounds of the pages the rows hold; the auto-scroll jumps back long before the end.
    static constexpr int kRounds = 100;

    // The cards' prices and sizes are written by `mapper`.
    explicit PromoPagesModel(const ToolsMapperDecimal &mapper, QObject *parent = nullptr);

    int pageCount() const { return int(m_pages.size()); }
    // Returns true when the number of pages changed (the rows were reset).
    bool setPages(const QList<PromoBarPage> &pages, bool upperCase);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Page
    {
        PromoBarPage page;
        QVariantList dishes;
        bool operator==(const Page &other) const { return page == other.page; }
    };

    const ToolsMapperDecimal &m_mapper;
    QList<Page> m_pages;
    bool m_upperCase = false;
};
