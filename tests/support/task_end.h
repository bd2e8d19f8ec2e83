#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include <QString>
#include <qcoro/qcorotask.h>

#include "test_registry.h"

// How a coroutine under test ended: the value it returned, or the text of the error it threw.
template <class T>
struct TaskEnd
{
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    bool done = false;
    std::optional<Value> value;
    std::optional<QString> error;
};

namespace task_end_detail {

// Holds the outcome by shared pointer: a coroutine that outlives a failed test stays harmless.
template <class T>
QCoro::Task<> track(QCoro::Task<T> task, std::shared_ptr<TaskEnd<T>> end)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            end->value.emplace();
        } else {
            end->value = co_await std::move(task);
        }
    } catch (const std::exception &error) {
        end->error = QString::fromUtf8(error.what());
    }
    end->done = true;
}

} // namespace task_end_detail

// Runs the coroutine on the event loop until it ends; a coroutine still running after the
// timeout fails the test (the result then says not done).
template <class T>
TaskEnd<T> awaitEnd(QCoro::Task<T> task,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    auto end = std::make_shared<TaskEnd<T>>();
    task_end_detail::track(std::move(task), end);
    EXPECT_TRUE(waitFor([&end] { return end->done; }, timeout)) << "the coroutine did not end";
    return *end;
}
