#include "barcode_image.h"

#include "app/tools/tools_barcode.h"

void BarcodeImage::componentComplete()
{
    // Drawn once: a changed text is drawn only by a new view.
    if (const std::optional<QString> svg = ToolsBarcode::svg(m_data, m_type))
        m_source = QUrl(QStringLiteral("data:image/svg+xml;base64,") +
                        QString::fromLatin1(svg->toUtf8().toBase64()));
    Q_EMIT sourceChanged();
}
