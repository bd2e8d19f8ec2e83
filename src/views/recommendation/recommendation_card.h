#pragma once

#include <QObject>
#include <QString>

class Recommendation;
class ToolsMapperDecimal;

// What one dish card shows, its texts ready: the name with its prices held together (in
// capitals when the design asks for them), the size ("0.25 кг"), the price ("1 250") and the
// photo's address.
class RecommendationCard
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString sizeText MEMBER sizeText CONSTANT)
    Q_PROPERTY(QString priceText MEMBER priceText CONSTANT)
    Q_PROPERTY(QString currencyText MEMBER currencyText CONSTANT)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl CONSTANT)

public:
    QString name;
    QString sizeText;
    QString priceText;
    QString currencyText;
    QString imageUrl;

    static RecommendationCard from(const Recommendation &recommendation, bool upperCase,
                                   const ToolsMapperDecimal &mapper);

    bool operator==(const RecommendationCard &) const = default;
};
