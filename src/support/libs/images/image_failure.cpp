#include "image_failure.h"

#include "image_address_error.h"
#include "image_decode_error.h"
#include "support/libs/rest/http_types.h"

ImageFailure imageFailureOf(const std::exception &error)
{
    if (dynamic_cast<const ImageDecodeError *>(&error) ||
        dynamic_cast<const ImageAddressError *>(&error))
        return ImageFailure::lasting;
    const auto *http = dynamic_cast<const HttpFailure *>(&error);
    if (!http || http->type() != HttpFailure::Type::BadResponse || !http->response())
        return ImageFailure::passing;
    const int status = http->response()->statusCode;
    // 408 and 429 ask to come back later; every other 4xx says this address has no picture,
    // and the terminal sends another address once the picture is fixed.
    if (status >= 400 && status < 500 && status != 408 && status != 429)
        return ImageFailure::lasting;
    return ImageFailure::passing;
}
