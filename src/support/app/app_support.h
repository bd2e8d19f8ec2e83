#pragma once

#include <QColor>

class ToolsStorage;

class AppSupport
{
public:
    static inline QColor color_flushbar_error = QColor(0xE7, 0x4C, 0x3C);
    // Start-up replaces it before anything is shown.
    static inline QColor color_flushbar_message = QColor(0x3C, 0xB6, 0x70);

    // Makes the storage usable.
    static void init(ToolsStorage &storage);
};
