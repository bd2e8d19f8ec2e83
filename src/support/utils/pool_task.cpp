#include "support/utils/pool_task.h"

#include <QThread>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// Below the UI thread's: Linux's default scheduling ignores Qt's thread priorities but keeps
// a thread's niceness.
constexpr int kWorkNiceness = 10;

} // namespace

QThreadPool &workPool()
{
    static QThreadPool pool;
    return pool;
}

void yieldToTheUiThread()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
#ifdef _WIN32
    QThread::currentThread()->setPriority(QThread::LowPriority);
#else
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkNiceness);
#endif
}
