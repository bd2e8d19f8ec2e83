/*
 * Captures a failure together with its readable text and type name, rethrowing the stored
 * exception to learn its type. Failures built from plain text carry a null pointer, so as() finds
 * no type in them.
 */
#include "any_error.h"

#include "support/libs/logger/logger_extension.h"
#include "support/utils/type_name.h"

AnyError AnyError::fromCurrentException()
{
    // Call it inside a catch handler; elsewhere the pointer is null, and rethrowing null is
    // undefined.
    return fromException(std::current_exception());
}

AnyError AnyError::fromException(std::exception_ptr error)
{
    AnyError result{error, {}, {}, {}};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        result.text = errorText(e);
        // The leading :: is needed because the member typeName hides the free function.
        result.typeName = ::typeName(typeid(e));
    } catch (...) {
        result.text = QStringLiteral("unknown exception");
        result.typeName = QStringLiteral("unknown");
    }
    return result;
}

AnyError AnyError::fromText(const QString &text)
{
    return AnyError{nullptr, text, QStringLiteral("String"), {}};
}
