#include "translator_service.h"

#include <QStringList>

namespace {
QString unescapeLineBreaks(QString text)
{
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}
} // namespace

TranslatorService::TranslatorService(std::function<QString(const QString &key)> readAsset)
    : m_readAsset(std::move(readAsset))
{}

QCoro::Task<ReadTranslateFileResult> TranslatorService::readTranslate()
{
    co_return parse(m_readAsset(kAsset));
}

ReadTranslateFileResult TranslatorService::parse(const QString &text)
{
    ReadTranslateFileResult result;
    QStringList languageCodes;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(kHeader)) {
            QStringList titles = line.split(QLatin1Char('\t'));
            titles.removeFirst();
            languageCodes.clear();
            for (const QString &title : std::as_const(titles))
                languageCodes.append(unescapeLineBreaks(title.toLower().trimmed()));
            continue;
        }
        const QStringList cells = line.split(QLatin1Char('\t'));
        QString key = cells.first();
        key.remove(QLatin1Char(' '));
        key = key.trimmed();
        if (key.isEmpty())
            continue;
        TranslateRow row{key, {}};
        for (qsizetype i = 0; i < languageCodes.size(); ++i) {
            QString cell = i + 1 < cells.size() ? unescapeLineBreaks(cells[i + 1]) : QString();
            if (cell.endsWith(QLatin1Char('\r')))
                cell.chop(1);
            row.translates.insert(languageCodes[i], cell);
        }
        result.rows.append(row);
    }
    return result;
}
