/*
 * Checks how the Qt Quick renderer is picked. A table of cases runs through
 * RendererChoice::decide, then the apply tests follow the choice into Qt's scene graph backend and
 * the log. Those tests work on process-wide state, the QT_QUICK_BACKEND variable and the requested
 * backend, so their fixture clears both before a test and restores the variable after it.
 */
#include <gtest/gtest.h>

#include <QQuickWindow>

#include "configs/deployment_settings.h"
#include "support/test_registry.h"
#include "views/renderer_choice.h"

namespace {

using Renderer = RendererChoice::Renderer;

// One row of the decision table. An empty `expected` means decide picks nothing and leaves the
// renderer to the environment.
struct Case
{
    const char *setting;
    bool environmentChooses;
    std::optional<Renderer> expected;
};

class RendererChoiceTest : public testing::TestWithParam<Case>
{};

} // namespace

TEST_P(RendererChoiceTest, EnvironmentThenSettingThenDefault)
{
    const Case &c = GetParam();
    EXPECT_EQ(RendererChoice::decide(QString::fromUtf8(c.setting), c.environmentChooses),
              c.expected)
        << "setting \"" << c.setting << "\", environment chooses " << c.environmentChooses;
}

// " RHI " must give rhi, so case and surrounding blanks do not count. The unknown "vulkan" falls
// back to the default, while an environment that chooses beats even a valid setting.
INSTANTIATE_TEST_SUITE_P(Cases, RendererChoiceTest,
                         testing::Values(Case{"", false, RendererChoice::kDefault},
                                         Case{"software", false, Renderer::software},
                                         Case{"rhi", false, Renderer::rhi},
                                         Case{" RHI ", false, Renderer::rhi},
                                         Case{"vulkan", false, RendererChoice::kDefault},
                                         Case{"rhi", true, std::nullopt},
                                         Case{"software", true, std::nullopt},
                                         Case{"", true, std::nullopt}));

namespace {

// The tests run under QT_QUICK_BACKEND=software; these take it away and put it back.
class RendererChoiceApplyTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // Without this the environment would win and apply would ignore the setting under test.
        qunsetenv("QT_QUICK_BACKEND");
        QQuickWindow::setSceneGraphBackend(QString());
    }
    void TearDown() override
    {
        // Null means the variable did not exist before the test, so there is nothing to put back.
        if (!m_backend.isNull())
            qputenv("QT_QUICK_BACKEND", m_backend);
        QQuickWindow::setSceneGraphBackend(QString());
    }

private:
    // Read while the fixture is constructed, which is before SetUp unsets the variable.
    const QByteArray m_backend = qgetenv("QT_QUICK_BACKEND");
};

} // namespace

// The setting reaches Qt under its key when the environment leaves the choice open.
TEST_F(RendererChoiceApplyTest, SoftwareSettingSelectsTheSoftwareSceneGraph)
{
    RendererChoice::apply(DeploymentSettings::fromValues({{"display/renderer", "software"}}));
    EXPECT_EQ(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
    EXPECT_TRUE(logged("Renderer: software"));
}

TEST_F(RendererChoiceApplyTest, EnvironmentKeepsTheLastWord)
{
    qputenv("QT_QUICK_BACKEND", "rhi");
    RendererChoice::apply(DeploymentSettings::fromValues({{"display/renderer", "software"}}));
    EXPECT_TRUE(logged("Renderer: chosen by the environment"));
    EXPECT_FALSE(logged("Renderer: software"));
    // TearDown writes the variable back only if it existed before, so the value set here is
    // removed by hand.
    qunsetenv("QT_QUICK_BACKEND");
}

TEST_F(RendererChoiceApplyTest, UnknownSettingIsNamedInTheLogAndTheDefaultUsed)
{
    RendererChoice::apply(DeploymentSettings::fromValues({{"display/renderer", "vulkan"}}));
    EXPECT_TRUE(logged("Renderer: unknown setting \"vulkan\""));
    // Follows kDefault, so a changed default does not break the test: software is requested by
    // name, another default leaves the name empty.
    EXPECT_EQ(QQuickWindow::sceneGraphBackend(),
              RendererChoice::kDefault == RendererChoice::Renderer::software
                  ? QStringLiteral("software")
                  : QString());
}
