#include "screen_debug_data_controller.h"

#include <QClipboard>
#include <QGuiApplication>

#include "support/libs/debug/debug_text_file.h"
#include "support/libs/logger/logger_extension.h"
#include "support/registry/registry.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"

ScreenDebugDataController::ScreenDebugDataController(QObject *parent)
    : QObject(parent)
{}

void ScreenDebugDataController::setPayload(const QVariant &payload)
{
    if (!payload.canConvert<DebugPayload>())
        return;
    m_rows.setPayload(payload.value<DebugPayload>());
    Q_EMIT payloadChanged();
}

QString ScreenDebugDataController::shareText() const
{
    return m_rows.payload().toFilteredText(m_rows.search());
}

QUrl ScreenDebugDataController::share()
{
    const QUrl file = QUrl::fromLocalFile(DebugTextFile::documentsPath(kShareFileName));
    return saveAs(file) ? file : QUrl();
}

void ScreenDebugDataController::copy()
{
    QGuiApplication::clipboard()->setText(shareText());
    service<ToolsFlushbar>().showMessage(QStringLiteral("Скопировано"));
}

bool ScreenDebugDataController::saveAs(const QUrl &chosenFile)
{
    QString error;
    if (!DebugTextFile::write(chosenFile, shareText(), &error)) {
        logE(QStringLiteral("ScreenDebugData"), error);
        service<ToolsFlushbar>().showError(QStringLiteral("Не удалось сохранить: ") + error);
        return false;
    }
    service<ToolsFlushbar>().showMessage(QStringLiteral("Saved"));
    return true;
}

void ScreenDebugDataController::back()
{
    service<ToolsNavigator>().pop();
}
