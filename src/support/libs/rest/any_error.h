#pragma once

#include <exception>

#include <QString>

// A caught failure of any kind, kept with its text form so that handlers and logs can show it
// and handlers can still look at its type.
struct AnyError
{
    std::exception_ptr error;
    QString text;
    QString typeName;
    QString stackTrace;

    static AnyError fromCurrentException();
    static AnyError fromException(std::exception_ptr error);
    static AnyError fromText(const QString &text);

    // The failure itself when it is an E, else nullptr.
    template <class E>
    const E *as() const
    {
        if (!error)
            return nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const E &e) {
            return &e;
        } catch (...) {
        }
        return nullptr;
    }
};
