#include "app_support.h"

#include "support/app/registry.h"
#include "support/tools/tools_storage.h"

void AppSupport::init()
{
    service<ToolsStorage>().init();
}
