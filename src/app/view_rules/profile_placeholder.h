#pragma once

#include <QString>

#include "app/libs/orvel_core/models/design_config.h"

// Which picture stands in for a client without one (or whose picture did not load). Without
// any avatar placeholder in the design, the packaged silhouette tinted on the accent; else the
// design's neutral placeholder, or the packaged silhouette as it is when the design names only
// a female or male one, which are never drawn.
struct ProfilePlaceholder
{
    enum class Kind { tintedDefault, designImage, packagedImage };

    static inline const QString defaultAsset = QStringLiteral("assets/images/profile_male.svg");

    Kind kind = Kind::tintedDefault;
    // The design's neutral placeholder for `designImage`, else the packaged asset path.
    QString image = defaultAsset;

    static ProfilePlaceholder choose(const DesignConfig &design);

    bool operator==(const ProfilePlaceholder &) const = default;
};
