#pragma once

#include "support/libs/rest/http_types.h"

// Decoding of backend answers: every answer must be a JSON object.
namespace RestJson {

// The answer's body as a JSON object (exact numbers); throws when it is empty or not one.
nlohmann::ordered_json decodeObject(const HttpResponse &response);

// The base URL followed by the path, with exactly one slash between them.
QUrl join(const QString &baseUrl, const QString &path);

// A value placed into a path, escaped so that it stays one path segment.
QString segment(const QString &value);

} // namespace RestJson
