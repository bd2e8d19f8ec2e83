#pragma once

#include <qcoro/qcorotask.h>

// Runs a coroutine without awaiting it. An exception escaping it is logged as
// "Unhandled error: ..." and the program goes on.
void launch(QCoro::Task<> task);
