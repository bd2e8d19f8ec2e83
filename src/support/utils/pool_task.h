#pragma once

#include <exception>
#include <memory>
#include <type_traits>

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

// The pool the screen's own background work runs on. Not Qt's global pool: Qt's raster engine
// splits a large blend into tasks for that one and the UI thread waits for them, so a picture
// decoding there held up the frame behind it.
QThreadPool &workPool();
// Lowers the calling pool thread below the UI thread, once: else pictures decoding on every core
// take the frame's share of the CPU.
void yieldToTheUiThread();

// Runs `work` on the work pool. The future carries its result, or the very exception it threw
// (QtConcurrent would wrap a non-Qt one), for a coroutine on the UI thread to await. `work` must
// touch nothing that belongs to the UI thread.
template <typename Work>
QFuture<std::invoke_result_t<Work>> runInPool(Work work)
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    workPool().start([promise, work = std::move(work)]() mutable {
        yieldToTheUiThread();
        try {
            promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}
