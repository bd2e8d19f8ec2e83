#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "any_error.h"
#include "request_exception.h"

// One registered error handler. With a status code it only accepts API errors of that status;
// default executors are consulted only when no other executor accepted the error.
template <class E>
struct ErrorExecutor
{
    std::optional<int> statusCode;
    bool isDefault = false;
    std::function<void(const E &)> handler;
};

namespace ErrorExecutors {

inline const RequestException *apiErrorOf(const RequestException &error)
{
    return &error;
}
inline const RequestException *apiErrorOf(const AnyError &error)
{
    return error.as<RequestException>();
}

template <class E>
bool accepts(const ErrorExecutor<E> &executor, const E &error)
{
    if (!executor.statusCode)
        return true;
    const RequestException *api = apiErrorOf(error);
    return api && api->response().statusCode == *executor.statusCode;
}

// Two passes: the specific executors first, the default ones only if none of those accepted.
// Returns whether any executor accepted the error.
template <class E>
bool callOnErrorWithFlagCheck(const std::vector<ErrorExecutor<E>> &executors, const E &error)
{
    for (const bool defaultPass : {false, true}) {
        bool accepted = false;
        for (const auto &executor : executors) {
            if (executor.isDefault != defaultPass || !accepts(executor, error))
                continue;
            accepted = true;
            executor.handler(error);
        }
        if (accepted)
            return true;
    }
    return false;
}

} // namespace ErrorExecutors
