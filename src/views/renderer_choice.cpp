/*
 * Settles which Qt Quick renderer to use and tells Qt. decide() is a pure function of the setting
 * and the environment flag, while apply() reads both, logs the outcome and sets the graphics API
 * when software was chosen.
 */
#include "renderer_choice.h"

#include <QQuickWindow>

#include "configs/deployment_settings.h"
#include "support/libs/logger/logger_extension.h"

namespace {

// These words serve both as the accepted settings and as the log texts, so changing one changes
// what a deployment may write.
QString nameOf(RendererChoice::Renderer renderer)
{
    return renderer == RendererChoice::Renderer::software ? QStringLiteral("software")
                                                          : QStringLiteral("rhi");
}

} // namespace

std::optional<RendererChoice::Renderer> RendererChoice::decide(const QString &setting,
                                                               bool environmentChooses)
{
    if (environmentChooses)
        return std::nullopt;
    // Case and outer spaces do not matter: " Software " is read as "software". An empty setting
    // matches neither name and gets the default.
    const QString name = setting.trimmed().toLower();
    if (name == nameOf(Renderer::software))
        return Renderer::software;
    if (name == nameOf(Renderer::rhi))
        return Renderer::rhi;
    return kDefault;
}

void RendererChoice::apply(const DeploymentSettings &deployment)
{
    const QString setting = deployment.value(DeploymentSettings::renderer);
    // A variable counts as soon as it is set, even to an empty value.
    const bool environmentChooses = qEnvironmentVariableIsSet("QT_QUICK_BACKEND") ||
                                    qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
    const std::optional<Renderer> renderer = decide(setting, environmentChooses);
    if (!renderer) {
        logI(QStringLiteral("Renderer: chosen by the environment"));
        return;
    }
    // A mismatch means decide() fell back: "opengl" yields software, and the names differ. An
    // empty setting is a normal case and is not logged as an error.
    if (!setting.isEmpty() && nameOf(*renderer) != setting.trimmed().toLower())
        logE(QStringLiteral("Renderer: unknown setting \"%1\" (software, rhi), using %2")
                 .arg(setting, nameOf(*renderer)));
    logI(QStringLiteral("Renderer: %1").arg(nameOf(*renderer)));
    // The default renderer picks the platform's own graphics API (Direct3D on Windows).
    if (*renderer == Renderer::software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
