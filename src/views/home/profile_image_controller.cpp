#include "profile_image_controller.h"

#include "app/app_assets.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_app_context.h"
#include "support/registry/registry.h"

ProfileImageController::ProfileImageController(QObject *parent)
    : QObject(parent)
    , m_refresh([this] { rebuild(); })
{
    rebuild();
}

void ProfileImageController::rebuild()
{
    const std::optional<AppContext> &context = service<ServiceAppContext>().payload();
    const bool hasClient = context && context->order() && context->order()->client();
    m_imageUrl = hasClient ? context->order()->client()->imageUrl() : QString();
    m_placeholder = ProfilePlaceholder::choose(service<ServiceOrvelDesign>().designConfig());
    Q_EMIT changed();
}

QString ProfileImageController::placeholderUrl() const
{
    if (m_placeholder.kind == ProfilePlaceholder::Kind::designImage)
        return service<ServiceOrvelBuildConfig>().designImage(m_placeholder.image);
    return service<AppAssets>().url(m_placeholder.image);
}
