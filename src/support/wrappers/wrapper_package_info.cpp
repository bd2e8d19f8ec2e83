#include "wrapper_package_info.h"

std::optional<QString> WrapperPackageInfo::version() const
{
    // The project version, defined by the build on this file alone.
    const QString version = QStringLiteral(GS_APP_VERSION);
    if (version.isEmpty())
        return std::nullopt;
    return version;
}
