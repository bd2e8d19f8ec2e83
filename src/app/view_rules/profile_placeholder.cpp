/*
 * Checks the design's placeholders in order of preference; an empty string counts as unset, just
 * like a missing one.
 */
#include "profile_placeholder.h"

namespace {

bool isSet(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

} // namespace

ProfilePlaceholder ProfilePlaceholder::choose(const DesignConfig &design)
{
    if (isSet(design.avatarPlaceholderNeutral))
        return {Kind::designImage, *design.avatarPlaceholderNeutral};
    // Only their presence matters here; the image returned is the packaged one.
    if (isSet(design.avatarPlaceholderFemale) || isSet(design.avatarPlaceholderMale))
        return {Kind::packagedImage, defaultAsset};
    return {};
}
