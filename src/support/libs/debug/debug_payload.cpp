/*
 * Builds trees of named values from JSON and plain text, then searches them and renders them as
 * text. Data enters through the two put overloads, which mask credentials before anything is
 * stored. JSON goes on through parse, which calls itself for nested arrays and objects, and both
 * paths end in putItem. Searching walks the same trees: an item first picks its matching values,
 * then each picked value renders itself.
 */
#include "debug_payload.h"

#include "support/tools/credential_mask.h"

namespace {

bool containsIgnoringCase(const QString &text, const QString &search)
{
    return text.contains(search, Qt::CaseInsensitive);
}

// A string is taken as it is, because dump() would add quotes and escapes; other scalars use their
// JSON form, such as 5, true or null.
QString textForm(const nlohmann::ordered_json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace

DebugValueSimple::DebugValueSimple(QString name, QString value)
    : DebugValue(std::move(name))
    , m_value(std::move(value))
{}

bool DebugValueSimple::containsText(const QString &search) const
{
    return containsIgnoringCase(name(), search) || containsIgnoringCase(m_value, search);
}

QString DebugValueSimple::toFilteredText(const QString &search) const
{
    return containsText(search) ? name() + QStringLiteral(": ") + m_value : QString();
}

DebugValueList::DebugValueList(QString name, std::vector<std::shared_ptr<DebugValue>> values)
    : DebugValue(std::move(name))
    , m_values(std::move(values))
{}

bool DebugValueList::containsText(const QString &search) const
{
    if (containsIgnoringCase(name(), search))
        return true;
    for (const auto &value : m_values) {
        if (value->containsText(search))
            return true;
    }
    return false;
}

QString DebugValueList::toFilteredText(const QString &search) const
{
    if (m_values.empty())
        return {};
    QString text = name() + QLatin1Char(':');
    for (const auto &value : m_values)
        text += QLatin1Char('\n') + value->toFilteredText(search);
    return text;
}

std::vector<std::shared_ptr<DebugValue>> DebugItem::getFilteredValues(const QString &search) const
{
    // The result shares the value nodes with the item: only the pointers are copied.
    if (search.isEmpty() || containsIgnoringCase(name, search))
        return values;
    std::vector<std::shared_ptr<DebugValue>> matching;
    for (const auto &value : values) {
        if (value->containsText(search))
            matching.push_back(value);
    }
    return matching;
}

std::shared_ptr<DebugValue> DebugPayload::parse(const QString &name,
                                                const nlohmann::ordered_json &value)
{
    std::vector<std::shared_ptr<DebugValue>> children;
    if (value.is_array()) {
        int position = 0;
        for (const auto &element : value)
            children.push_back(parse(name + QStringLiteral("_%1").arg(++position), element));
        // children.size() still sees the full vector, since std::move is only a cast here and the
        // elements leave in the constructor. Two elements under "ids" give "ids  [ 2 ]" holding
        // "ids_1" and "ids_2"; a nested array continues the pattern with "ids_1_1".
        return std::make_shared<DebugValueList>(
            name + QStringLiteral("  [ %1 ]").arg(children.size()), std::move(children));
    }
    if (value.is_object()) {
        for (const auto &[key, member] : value.items())
            children.push_back(parse(QString::fromStdString(key), member));
        return std::make_shared<DebugValueList>(
            name + QStringLiteral("  { %1 }").arg(children.size()), std::move(children));
    }
    return std::make_shared<DebugValueSimple>(name, textForm(value));
}

void DebugPayload::put(const QString &name, const nlohmann::ordered_json &value)
{
    // A credential's name hides its whole value, however deeply nested, so this test comes before
    // any parsing.
    if (CredentialMask::isCredentialName(name)) {
        put(name, CredentialMask::kMask);
        return;
    }
    DebugItem item{name, {}};
    const std::shared_ptr<DebugValue> parsed = parse(name, CredentialMask::mask(value));
    // The static_cast needs the masked copy to be an array whenever the original is one, because
    // the test looks at the original and parse saw the copy. An empty array leaves the item
    // without values, and toFilteredText then skips it.
    if (value.is_array())
        item.values = static_cast<const DebugValueList &>(*parsed).values();
    else
        item.values.push_back(parsed);
    putItem(std::move(item));
}

void DebugPayload::put(const QString &name, const QString &value)
{
    const QString shown = CredentialMask::isCredentialName(name) ? CredentialMask::kMask
                                                                 : CredentialMask::mask(value);
    putItem(DebugItem{name, {std::make_shared<DebugValueSimple>(name, shown)}});
}

void DebugPayload::putItem(DebugItem item)
{
    // Names compare case-sensitively here, unlike in searches. Replacing in place keeps the item's
    // position and keeps names unique in m_items.
    for (DebugItem &existing : m_items) {
        if (existing.name == item.name) {
            existing = std::move(item);
            return;
        }
    }
    m_items.push_back(std::move(item));
}

QString DebugPayload::toFilteredText(const QString &search) const
{
    QString text;
    for (const DebugItem &item : m_items) {
        const auto values = item.getFilteredValues(search);
        if (values.empty())
            continue;
        text += QLatin1Char('\n') + item.name + QLatin1Char(':');
        for (const auto &value : values)
            text += QLatin1Char('\n') + value->toFilteredText(search);
    }
    return text;
}
