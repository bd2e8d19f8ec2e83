#include "support/utils/pool_task.h"

QThreadPool &workPool()
{
    static QThreadPool pool;
    return pool;
}
