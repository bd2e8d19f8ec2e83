#pragma once

#include <optional>

#include "any_error.h"
#include "request_exception.h"

// The outcome of a request: exactly one of the four values is set.
template <class T>
struct ResponseDetails
{
    std::optional<T> response;
    std::optional<AnyError> networkError;
    std::optional<AnyError> otherError;
    std::optional<RequestException> apiError;
    bool isError = false;

    static ResponseDetails success(T value)
    {
        ResponseDetails d;
        d.response = std::move(value);
        return d;
    }
    static ResponseDetails network(AnyError error)
    {
        ResponseDetails d;
        d.networkError = std::move(error);
        d.isError = true;
        return d;
    }
    static ResponseDetails other(AnyError error)
    {
        ResponseDetails d;
        d.otherError = std::move(error);
        d.isError = true;
        return d;
    }
    static ResponseDetails api(RequestException error)
    {
        ResponseDetails d;
        d.apiError = std::move(error);
        d.isError = true;
        return d;
    }
};
