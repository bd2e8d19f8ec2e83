#pragma once

#include <functional>

#include "request_exception.h"

// Turns an error answer into a RequestException: the backend's error code as key and its
// "error" or "detail" text as the message shown to the user.
class RequestExceptionMapper
{
public:
    // The text shown when the body carries no message of its own.
    explicit RequestExceptionMapper(std::function<QString()> unknownErrorText);

    RequestException instanceException(const HttpResponse &response) const;

private:
    std::function<QString()> m_unknownErrorText;
};
