/*
 * Composes the message of a read failure and extends its key path as the error passes outward
 * through enclosing records.
 */
#include "json_read_error.h"

namespace {
std::string describe(const std::string &key, const std::string &problem)
{
    return key.empty() ? problem : "key [" + key + "]: " + problem;
}
} // namespace

// The base is initialised first, so describe() reads both strings before they are moved from.
JsonReadError::JsonReadError(std::string key, std::string problem)
    : std::runtime_error(describe(key, problem))
    , m_key(std::move(key))
    , m_problem(std::move(problem))
{}

JsonReadError JsonReadError::withParent(std::string_view parentKey) const
{
    std::string key(parentKey);
    // "order" and "price" join as "order.price", but "items" and "[2]" as "items[2]".
    if (!m_key.empty() && m_key.front() != '[')
        key += '.';
    key += m_key;
    return JsonReadError(std::move(key), m_problem);
}
