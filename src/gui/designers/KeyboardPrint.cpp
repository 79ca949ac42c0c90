#include "KeyboardPrint.h"

#include "designers/KeyboardSheet.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace ruvo {

void previewKeyboardSheet(QWidget* parent, const KeyboardDocument& document, const QStringList& headers,
                          const QString& title)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(headers.value(0));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("frmPreview"));
    preview.setWindowTitle(title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&document, &headers](QPrinter* device) {
                         QPainter painter(device);
                         if (!painter.isActive())
                             return;
                         const QRect page = device->pageLayout().paintRectPixels(device->resolution());
                         for (int level = 1; level <= headers.size(); ++level) {
                             if (level > 1)
                                 device->newPage();
                             KeyboardSheet::paintPage(painter, QRect(QPoint(0, 0), page.size()), document,
                                                      level, headers[level - 1]);
                         }
                     });
    preview.exec();
}

} // namespace ruvo
