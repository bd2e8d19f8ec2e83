// Feeds arbitrary bytes to every reader of outside input: an error answer's body, the broker
// envelope with each of its data readers, the screen context, the pairing payload, the connect
// answer, the task state and the token set. The error body is taken whatever it holds. A reader may
// refuse its input only with JsonReadError; whatever it accepts must write and re-read to the same
// JSON, as the stores do with their stored text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/models/app_context/app_context.h"
#include "app/models/auth_data.h"
#include "app/models/connect/connect_response.h"
#include "app/models/payload/root_payload.h"
#include "app/models/rabbit/rabbit_message.h"
#include "app/models/tasks/task_response.h"
#include "support/json/json_parser.h"
#include "support/json/json_read_error.h"
#include "support/libs/rest/request_exception_mapper.h"

namespace {

using Json = nlohmann::ordered_json;

template <class Read>
void checkRoundTrip(const Json &json, Read read, const char *what)
{
    Json written;
    try {
        written = read(json).toJson();
    } catch (const JsonReadError &) {
        return;
    }
    const Json reread = read(JsonParser::parse(written.dump())).toJson();
    if (reread != written) {
        std::fprintf(stderr, "%s does not read back what it wrote:\n%s\n%s\n", what,
                     written.dump().c_str(), reread.dump().c_str());
        std::abort();
    }
}

template <class T>
void check(const Json &json, const char *what)
{
    checkRoundTrip(
        json, [](const Json &j) { return T::fromJson(j); }, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    HttpResponse answer;
    answer.statusCode = 500;
    answer.body = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    const RequestException error =
        RequestExceptionMapper([] { return QStringLiteral("unknown"); }).instanceException(answer);
    if (error.displayText().isEmpty()) {
        std::fprintf(stderr, "an error answer became an exception without a text\n");
        std::abort();
    }

    Json json;
    try {
        json = JsonParser::parse(std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const Json::exception &) {
        return 0;
    }
    check<RabbitMessage>(json, "RabbitMessage");
    check<AppContext>(json, "AppContext");
    check<RootPayload>(json, "RootPayload");
    check<ConnectResponse>(json, "ConnectResponse");
    check<TaskResponse>(json, "TaskResponse");
    check<AuthData>(json, "AuthData");
    // The envelope picks one data reader by method; the others get the data too.
    if (json.is_object() && json.contains("data")) {
        const Json &inner = json["data"];
        check<UpdateConfigData>(inner, "UpdateConfigData");
        check<CreateTaskData>(inner, "CreateTaskData");
        checkRoundTrip(
            inner, [](const Json &j) { return CreateTaskData::fromJsonPing(j); },
            "CreateTaskData ping");
    }
    return 0;
}
