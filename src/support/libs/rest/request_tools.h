#pragma once

class ToolsFlushbar;
class ToolsProgressIndicator;

// The screen-side tools a request shows itself with: the error bar and the progress overlay.
struct RequestTools
{
    ToolsFlushbar &flushbar;
    ToolsProgressIndicator &progress;
};
