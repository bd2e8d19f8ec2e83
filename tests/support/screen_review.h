#pragma once

#include <map>

#include <QSize>
#include <QString>
#include <QStringList>

#include "contact_sheet.h"

class QImage;
class QQuickItem;

// Looks at every shot of the home screen for what a guest would stumble over (`VisualChecker`)
// and gathers the shots into one contact sheet per style and screen size.
class ScreenReview
{
public:
    explicit ScreenReview(QString directory);

    // The faults of one shot of `root` in the active design; the shot joins its sheet.
    QStringList look(QQuickItem *root, const QImage &shot, const QString &style,
                     const QString &theme, QSize size, const QString &state);
    // Writes "sheet_<style>_<width>x<height>.png" for every style and size looked at.
    bool writeSheets() const;

private:
    QString m_directory;
    std::map<QString, ContactSheet> m_sheets;
};
