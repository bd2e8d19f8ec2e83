/*
 * Derives the client's picture address and the placeholder from the stored context and the design
 * configuration. rebuild() does this at construction and again through m_refresh, filling both
 * before the shared changed() signal so that readers get a matching pair.
 */
#include "profile_image_controller.h"

#include "app/app_assets.h"
#include "app/libs/orvel_core/services/service_orvel_build_config.h"
#include "app/libs/orvel_core/services/service_orvel_design.h"
#include "app/services/service_app_context.h"

ProfileImageController::ProfileImageController(const ServiceAppContext &context,
                                               const ServiceOrvelDesign &design,
                                               const ServiceOrvelBuildConfig &buildConfig,
                                               const AppAssets &assets, ToolsEventBus &bus,
                                               QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_design(design)
    , m_buildConfig(buildConfig)
    , m_assets(assets)
    , m_refresh(bus, [this] { rebuild(); })
{
    rebuild();
}

void ProfileImageController::rebuild()
{
    const std::optional<AppContext> &context = m_context.payload();
    // Checked left to right, as the context, its order and the order's client may each be absent;
    // the next line reaches through all three.
    const bool hasClient = context && context->order() && context->order()->client();
    m_imageUrl = hasClient ? context->order()->client()->imageUrl() : QString();
    m_placeholder = ProfilePlaceholder::choose(m_design.designConfig());
    Q_EMIT changed();
}

QString ProfileImageController::placeholderUrl() const
{
    // Only a design image is addressed through the build configuration; the other kinds name a
    // packaged asset.
    if (m_placeholder.kind == ProfilePlaceholder::Kind::designImage)
        return m_buildConfig.designImage(m_placeholder.image);
    return m_assets.url(m_placeholder.image);
}
