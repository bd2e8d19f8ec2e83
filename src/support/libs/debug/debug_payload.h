#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include <QMetaType>
#include <QString>

// What a view knows, for the debug screen: named values as a tree that can be searched and
// shared as text. Every search is case-insensitive; an empty search matches everything.
class DebugValue
{
public:
    explicit DebugValue(QString name)
        : m_name(std::move(name))
    {}
    virtual ~DebugValue() = default;

    const QString &name() const { return m_name; }
    virtual bool containsText(const QString &search) const = 0;
    virtual QString toFilteredText(const QString &search) const = 0;

private:
    QString m_name;
};

class DebugValueSimple : public DebugValue
{
public:
    DebugValueSimple(QString name, QString value);

    const QString &value() const { return m_value; }
    bool containsText(const QString &search) const override;
    QString toFilteredText(const QString &search) const override;

private:
    QString m_value;
};

class DebugValueList : public DebugValue
{
public:
    DebugValueList(QString name, std::vector<std::shared_ptr<DebugValue>> values);

    const std::vector<std::shared_ptr<DebugValue>> &values() const { return m_values; }
    bool containsText(const QString &search) const override;
    QString toFilteredText(const QString &search) const override;

private:
    std::vector<std::shared_ptr<DebugValue>> m_values;
};

struct DebugItem
{
    QString name;
    std::vector<std::shared_ptr<DebugValue>> values;

    // Every value when the search is empty or in the item's name, else the matching ones.
    std::vector<std::shared_ptr<DebugValue>> getFilteredValues(const QString &search) const;
};

class DebugPayload
{
public:
    explicit DebugPayload(QString title = {})
        : m_title(std::move(title))
    {}

    // Stores `value` under `name`, credentials masked; the same name again replaces the item in
    // its place. A JSON array's elements become the item's values, anything else its single value.
    void put(const QString &name, const nlohmann::ordered_json &value);
    void put(const QString &name, const QString &value);

    const QString &title() const { return m_title; }
    const std::vector<DebugItem> &items() const { return m_items; }
    // The share text: each item with matching values, its name and those values.
    QString toFilteredText(const QString &search) const;

    // "name  [ n ]" lists of "name_1"...; "name  { n }" objects of their members; text otherwise.
    static std::shared_ptr<DebugValue> parse(const QString &name,
                                             const nlohmann::ordered_json &value);

private:
    void putItem(DebugItem item);

    QString m_title;
    std::vector<DebugItem> m_items;
};

// Views hand payloads to the data viewer as variants.
Q_DECLARE_METATYPE(DebugPayload)
