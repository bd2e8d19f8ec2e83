#pragma once

#include <optional>

#include "support/libs/rest/http_types.h"

class ErrorReporter;

// Reports a failed backend call to the error tracker with what is needed to understand it:
// the request, the answer and their bodies up to a size level. Credentials are masked.
class FailedRequestInterceptor
{
public:
    enum class BodyLevel { Never, Small, Medium, Always };
    static constexpr int kSmallBodyLimit = 4000;
    static constexpr int kMediumBodyLimit = 10000;

    FailedRequestInterceptor(ErrorReporter &reporter, BodyLevel requestBodyLevel,
                             BodyLevel responseBodyLevel);

    void onError(const HttpFailure &failure);

    // The body text when the level lets it through.
    static std::optional<QString> bodyByLevel(const std::optional<QString> &body, BodyLevel level);

private:
    ErrorReporter &m_reporter;
    BodyLevel m_requestBodyLevel;
    BodyLevel m_responseBodyLevel;
};
