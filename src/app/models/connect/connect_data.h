/*
 * Carries the attribute list to be sent with the connect call; it can be written as JSON but has
 * no reader.
 */
#pragma once

#include <QList>

#include "attribute.h"
#include "support/json/json_serializable_model.h"

// The body of the connect call.
class ConnectData : public JsonSerializableModel
{
public:
    // Being explicit, it keeps a bare attribute list from turning into a request body by implicit
    // conversion.
    explicit ConnectData(QList<Attribute> attributes);

    nlohmann::ordered_json toJson() const override;

    const QList<Attribute> &attributes() const { return m_attributes; }

private:
    QList<Attribute> m_attributes;
};
