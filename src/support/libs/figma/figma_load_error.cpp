/*
 * Hands the message to std::runtime_error as UTF-8, the encoding loadErrorText() reads back.
 */
#include "figma_load_error.h"

FigmaLoadError::FigmaLoadError(const QString &message)
    : std::runtime_error(message.toStdString())
{}
