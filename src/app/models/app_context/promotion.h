#pragma once

#include <QString>
#include <QStringList>

#include "support/json/json_serializable_model.h"

// A promotion shown to the guest. Its name is marked-up text: promo codes between "!code!"
// markers, colour tags and line breaks written as "\n" or "/n".
class Promotion : public JsonSerializableModel
{
public:
    Promotion() = default;
    Promotion(QString name, QStringList tags, QString imageUrl);

    static Promotion fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const override;

    // The name prepared for display, before the rich-text split: empty code pairs removed,
    // leading blanks stripped, written line breaks made real, a leading promo code put on a
    // line of its own, and only the first `maxLines` lines kept when `maxLines` > 0.
    // The styled items of the promotion card (getNameTextItems) are cut from this text by the
    // rich-text tools, which build on these records rather than the other way round.
    QString getNameText(int maxLines) const;

    const QString &name() const { return m_name; }
    // The label of the promotion.
    const QStringList &tags() const { return m_tags; }
    const QString &imageUrl() const { return m_imageUrl; }

private:
    QString m_name;
    QStringList m_tags;
    QString m_imageUrl;
};
