#pragma once

#include <QMap>
#include <QString>

// One line of the translation file: the key and its text per language code.
struct TranslateRow
{
    QString key;
    QMap<QString, QString> translates;
};
