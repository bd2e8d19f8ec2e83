#pragma once

#include <functional>

#include <QString>
#include <qcoro/qcorotask.h>

#include "read_translate_file_result.h"

// Reads the translation file: tab-separated, a header line starting with "Ключ" names the
// language columns, every further line is a key with its texts ("\n" written as backslash-n).
class TranslatorService
{
public:
    static inline const QString kAsset = QStringLiteral("assets/translate.txt");
    static inline const QString kHeader = QStringLiteral("Ключ");

    // `readAsset` loads a packaged asset as text and throws when it cannot.
    explicit TranslatorService(std::function<QString(const QString &key)> readAsset);

    QCoro::Task<ReadTranslateFileResult> readTranslate();
    static ReadTranslateFileResult parse(const QString &text);

private:
    std::function<QString(const QString &key)> m_readAsset;
};
