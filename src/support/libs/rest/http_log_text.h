#pragma once

#include "http_types.h"

// Text forms of requests and answers for log lines and failure reports. Credentials (the
// Authorization header, passwords and tokens at any depth of a body) are always written as "***".
namespace HttpLogText {

// "{name: value, ...}" with credential headers masked.
QString requestHeaders(const HttpRequestOptions &request);
// "name: v1, v2; name: v" for an answer's headers.
QString responseHeaders(const HttpResponse &response);
// A JSON or form body as JSON; raw bytes as text; none as "null".
QString requestBody(const HttpRequestOptions &request);
// An answer's body as text with its credentials masked; a body that is not UTF-8 text (a
// picture) as its size.
QString responseBody(const QByteArray &body);

} // namespace HttpLogText
