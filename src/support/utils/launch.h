#pragma once

#include <exception>
#include <functional>

#include <qcoro/qcorotask.h>

// Runs a coroutine without awaiting it. An exception escaping it is logged as
// "Unhandled error: ..." and handed to the unhandled-error reporter, and the program goes on.
void launch(QCoro::Task<> task);

// Where launch() reports an escaped exception besides the log; the support registration sets it
// once, because the coroutines launched are too many and too scattered to carry the error
// tracker each. Without one only the log line is written.
void setUnhandledErrorReporter(std::function<void(const std::exception &)> report);
