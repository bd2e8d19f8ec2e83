/*
 * Hands the message to std::runtime_error as UTF-8 for what().
 */
#include "image_decode_error.h"

ImageDecodeError::ImageDecodeError(const QString &message)
    : std::runtime_error(message.toStdString())
{}
