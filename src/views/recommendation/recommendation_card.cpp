/*
 * Writes all the texts of a dish card in one go, so that the view needs no formatting of its own.
 */
#include "recommendation_card.h"

#include "app/models/app_context/recommendation.h"
#include "app/tools/tools_mapper_decimal.h"
#include "app/tools/tools_rich_text.h"

namespace {
// Keeps a number and the unit or currency after it on the same line.
const QChar kNoBreakSpace(0x00A0);
}

RecommendationCard RecommendationCard::from(const Recommendation &recommendation, bool upperCase,
                                            const ToolsMapperDecimal &mapper)
{
    RecommendationCard card;
    const QString name = ToolsRichText::prepareDishName(recommendation.name());
    // Capitals come after the name is prepared, so prepareDishName() sees the original spelling.
    card.name = upperCase ? name.toUpper() : name;
    // A weight that is not above the default Decimal writes no number. A weight shown as 0.25 with
    // the type "кг" becomes "0.25 кг", and the type keeps its case even when capitals are asked
    // for.
    if (recommendation.weight() > Decimal())
        card.sizeText = mapper.roundPrice_optionalDot(recommendation.weight());
    if (!recommendation.weightType().isEmpty())
        card.sizeText += kNoBreakSpace + recommendation.weightType();
    card.priceText = mapper.roundPrice_optionalDot(recommendation.price());
    const QString currency = kNoBreakSpace + QStringLiteral("₽");
    card.currencyText = upperCase ? currency.toUpper() : currency;
    card.imageUrl = recommendation.imageUrl();
    return card;
}
