#pragma once

#include "http_types.h"

// Text forms of requests and answers for log lines and failure reports. Credentials (the
// "Authorization" header; "password", "access_token" and "refresh_token" body members) are
// always written as "***".
namespace HttpLogText {

inline const QString kMask = QStringLiteral("***");

// "{name: value, ...}" with the Authorization value masked.
QString requestHeaders(const HttpRequestOptions &request);
// "name: v1, v2; name: v" for an answer's headers.
QString responseHeaders(const HttpResponse &response);
// A JSON or form body as JSON with "password" masked; raw bytes as text; none as "null".
QString requestBody(const HttpRequestOptions &request);
// An answer's body as text, with top-level credential members masked; a body that is not
// UTF-8 text (a picture) as its size.
QString responseBody(const QByteArray &body);

} // namespace HttpLogText
