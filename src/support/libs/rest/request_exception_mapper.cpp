#include "request_exception_mapper.h"

#include "support/json/json_parser.h"

namespace {

std::optional<QString> nonBlankText(const nlohmann::ordered_json &object, const char *member)
{
    auto it = object.find(member);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(it->get<std::string>());
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

RequestExceptionMapper::RequestExceptionMapper(std::function<QString()> unknownErrorText)
    : m_unknownErrorText(std::move(unknownErrorText))
{}

RequestException RequestExceptionMapper::instanceException(const HttpResponse &response) const
{
    const QByteArray &body = response.body;
    std::optional<QString> key;
    std::optional<QString> message;
    if (!body.isEmpty()) {
        // Through the parser with the depth limit: writing out a body nested without bound
        // would overflow the stack.
        const auto json = JsonParser::tryParse(std::string_view(body.constData(), body.size()));
        if (json && json->is_object()) {
            if (auto code = json->find("error_code"); code == json->end())
                key = QString::fromStdString(json->dump());
            else if (code->is_string())
                key = QString::fromStdString(code->get<std::string>());
            else if (!code->is_null())
                key = QString::fromStdString(code->dump());
            message = nonBlankText(*json, "error");
            if (!message)
                message = nonBlankText(*json, "detail");
        } else if (json) {
            key = QString::fromStdString(json->dump());
        } else {
            key = QString::fromUtf8(body);
        }
    }
    return RequestException(response, message ? *message : m_unknownErrorText(), key);
}
