#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include <qcoro/qcorotask.h>

#include "support/test_registry.h"

namespace run_to_end_detail {

template <class T>
struct Settlement
{
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
    std::exception_ptr failure;
    bool done = false;
};

// Everything arrives by value: a task that outlives the caller's wait must not reach into the
// caller's stack.
template <class T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<Settlement<T>> settlement)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            settlement->value = co_await std::move(task);
    } catch (...) {
        settlement->failure = std::current_exception();
    }
    settlement->done = true;
}

} // namespace run_to_end_detail

// Runs the task on the event loop to its end and hands back its result; what the task threw is
// rethrown here. A task still running after `timeout` fails the test with an exception.
template <class T>
T runToEnd(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    auto settlement = std::make_shared<run_to_end_detail::Settlement<T>>();
    run_to_end_detail::settle(std::move(task), settlement);
    if (!waitFor([&settlement] { return settlement->done; }, timeout))
        throw std::runtime_error("task still running after " + std::to_string(timeout.count()) +
                                 " ms");
    if (settlement->failure)
        std::rethrow_exception(settlement->failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*settlement->value);
}
