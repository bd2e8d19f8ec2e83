#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/view_rules/profile_placeholder.h"
#include "views/view_refresh.h"

class AppAssets;
class ServiceAppContext;
class ServiceOrvelBuildConfig;
class ServiceOrvelDesign;

// The client's round picture: the address of the stored client's own picture, and the
// placeholder shown without one or while it does not load.
class ProfileImageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Empty when the stored order's client has no picture.
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY changed)
    // The packaged silhouette tinted on the accent; otherwise `placeholderUrl` as it is.
    Q_PROPERTY(bool placeholderTinted READ placeholderTinted NOTIFY changed)
    Q_PROPERTY(QString placeholderUrl READ placeholderUrl NOTIFY changed)

public:
    explicit ProfileImageController(QObject *parent = nullptr);
    ProfileImageController(const ServiceAppContext &context, const ServiceOrvelDesign &design,
                           const ServiceOrvelBuildConfig &buildConfig, const AppAssets &assets,
                           ToolsEventBus &bus, QObject *parent = nullptr);

    QString imageUrl() const { return m_imageUrl; }
    bool placeholderTinted() const
    {
        return m_placeholder.kind == ProfilePlaceholder::Kind::tintedDefault;
    }
    // The design's placeholder from the configuration backend while its configuration is in
    // use, else a packaged image.
    QString placeholderUrl() const;

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    const ServiceAppContext &m_context;
    const ServiceOrvelDesign &m_design;
    const ServiceOrvelBuildConfig &m_buildConfig;
    const AppAssets &m_assets;
    QString m_imageUrl;
    ProfilePlaceholder m_placeholder;
    ViewRefresh m_refresh;
};
