#pragma once

#include <optional>

#include <QStringList>
#include <qcoro/qcorotask.h>

#include "app/models/payload/payload_data.h"

class Config;
class DeploymentSettings;
class ErrorReporter;
class NavigatorKey;
class ServiceOrvelDebug;
class ToolsFigma;

// The start-up's own steps, which the composition root (startApp in di.cpp) runs in their fixed
// order between the services' steps.
class App
{
public:
    // The pairing payload given on the command line, if any and readable.
    static std::optional<PayloadData> tryParsePayloadData(const QStringList &args);

    // One error line when the deployment's fallback settings PIN is missing or not four digits.
    static void checkFallbackSettingsPin(const Config &config);
    // One warning line when the deployment's settings file holds a secret that every user of the
    // machine may read.
    static void checkSettingsFileAccess(const DeploymentSettings &deployment);

    // Hands the design-mock token and API host of the deployment to `figma`; one log line
    // names those missing (the mock overlay then fetches nothing).
    static void initFigma(const DeploymentSettings &deployment, ToolsFigma &figma);

    // The last start-up step: debug mode on until the home screen stands.
    static void switchDebugModeOn(ServiceOrvelDebug &debug);

    // Starts the error-reporting client with the installation's DSN and the breadcrumbs of the
    // screens `navigatorKey` pushes (the reporter masks credentials itself).
    static void startErrorReporting(ErrorReporter &reporter, const DeploymentSettings &deployment,
                                    NavigatorKey &navigatorKey);
};
