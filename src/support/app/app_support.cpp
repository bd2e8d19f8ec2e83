/*
 * Readies the storage it is given by calling its init().
 */
#include "app_support.h"

#include "support/tools/tools_storage.h"

void AppSupport::init(ToolsStorage &storage)
{
    storage.init();
}
