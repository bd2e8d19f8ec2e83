/*
 * Turns a runtime type into text, demangled where the GNU C++ ABI offers it.
 */
#include "type_name.h"

#include <cstdlib>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

QString typeName(const std::type_info &type)
{
    const char *name = type.name();
#if defined(__GNUG__)
    int status = 0;
    char *demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 && demangled ? demangled : name);
    // The demangler's buffer comes from malloc; free() accepts the null a failure leaves.
    std::free(demangled);
    return result;
#else
    return QString::fromLatin1(name);
#endif
}
