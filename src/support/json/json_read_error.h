#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A JSON record could not be read: a value is missing or has the wrong type or form. The key
// is the path to the value from the record being read ("order.orderItems[2].primary.price");
// it is empty when the record's own value is the problem.
class JsonReadError : public std::runtime_error
{
public:
    JsonReadError(std::string key, std::string problem);

    const std::string &key() const { return m_key; }
    const std::string &problem() const { return m_problem; }

    // The same error seen from the record that holds `parentKey`.
    JsonReadError withParent(std::string_view parentKey) const;

private:
    std::string m_key;
    std::string m_problem;
};
