/*
 * Reads and writes one tap bar entry. Texts the JSON does not give become empty, and the order is
 * read as a double and then narrowed to an int.
 */
#include "tap_bar_setting.h"

#include <cmath>
#include <limits>

TapBarSetting TapBarSetting::fromJson(const nlohmann::ordered_json &json)
{
    DesignJson::requireObject(json, "TapBarSetting");
    TapBarSetting record;
    record.deeplink = DesignJson::read<QString>(json, "deeplink").value_or(QString());
    record.icon = DesignJson::read<QString>(json, "icon").value_or(QString());
    record.iconActive = DesignJson::read<QString>(json, "icon_active").value_or(QString());
    // Truncated toward zero; values beyond an int (or not finite) cannot be an order.
    const double order = DesignJson::read<double>(json, "order").value_or(0);
    // Checked before the cast, since converting an out-of-range double to int is undefined. 2.9
    // gives 2 and -2.9 gives -2, while 3e9 keeps the default 0.
    if (std::isfinite(order) && std::abs(order) <= std::numeric_limits<int>::max())
        record.order = int(std::trunc(order));
    return record;
}

nlohmann::ordered_json TapBarSetting::toJson() const
{
    return {{"deeplink", deeplink.toStdString()},
            {"icon", icon.toStdString()},
            {"icon_active", iconActive.toStdString()},
            {"order", order}};
}
