#include "app_support.h"

#include "support/registry/registry.h"
#include "support/tools/tools_storage.h"

void AppSupport::init()
{
    service<ToolsStorage>().init();
}
