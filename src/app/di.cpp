#include "di.h"

#include "support/app/support_di.h"

void setupDI()
{
    setupSupportDI({});
}
