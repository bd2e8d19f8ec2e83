#pragma once

#include <optional>

#include <QString>

class DeploymentSettings;

// Which Qt Quick scene graph draws the window. A screen beside a POS terminal usually has no GPU
// driver: there the default renderer draws every frame of the full window on the CPU, while the
// software one redraws only what changed (bench/renderer measures both). The environment
// (QT_QUICK_BACKEND, QSG_RHI_BACKEND) keeps the last word, then the deployment setting, then
// the default below.
class RendererChoice
{
public:
    enum class Renderer { rhi, software };
    static constexpr Renderer kDefault = Renderer::software;

    // The renderer to ask Qt for; absent when the environment already chose. An unknown setting
    // falls back to the default.
    static std::optional<Renderer> decide(const QString &setting, bool environmentChooses);
    // Call before the first window exists: Qt reads the choice when it creates one.
    static void apply(const DeploymentSettings &deployment);
};
