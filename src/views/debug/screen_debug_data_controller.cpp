/*
 * Passes a payload to the row model and gives its text out through the clipboard or a file.
 * Copying, sharing and saving all take the text from shareText(), so they follow the current
 * search, and both file routes end in saveAs(), which tells the user the result.
 */
#include "screen_debug_data_controller.h"

#include <QClipboard>
#include <QGuiApplication>

#include "support/libs/debug/debug_text_file.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_navigator.h"

ScreenDebugDataController::ScreenDebugDataController(ToolsFlushbar &flushbar,
                                                     ToolsNavigator &navigator, QObject *parent)
    : QObject(parent)
    , m_flushbar(flushbar)
    , m_navigator(navigator)
{}

void ScreenDebugDataController::setPayload(const QVariant &payload)
{
    // A variant of another type is ignored: the previous payload stays and no signal is sent.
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
    // An empty URL tells the caller that the write failed; saveAs() has already shown the reason.
    return saveAs(file) ? file : QUrl();
}

void ScreenDebugDataController::copy()
{
    QGuiApplication::clipboard()->setText(shareText());
    m_flushbar.showMessage(QStringLiteral("Скопировано"));
}

bool ScreenDebugDataController::saveAs(const QUrl &chosenFile)
{
    QString error;
    if (!DebugTextFile::write(chosenFile, shareText(), &error)) {
        logE(QStringLiteral("ScreenDebugData"), error);
        m_flushbar.showError(QStringLiteral("Не удалось сохранить: ") + error);
        return false;
    }
    m_flushbar.showMessage(QStringLiteral("Saved"));
    return true;
}

void ScreenDebugDataController::back()
{
    m_navigator.pop();
}
