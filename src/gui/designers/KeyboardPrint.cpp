/*
 * Builds the print preview for a keyboard's overlay sheet. A paint callback draws one landscape
 * page per header through KeyboardSheet::paintPage, and a PDF callback hands the same document and
 * headers to KeyboardSheet::writePdf. Both callbacks capture the document and headers by
 * reference, which holds because exec runs the dialog before this function returns.
 */
#include "KeyboardPrint.h"

#include "designers/KeyboardSheet.h"
#include "gui/widgets/PrintPreview.h"

#include <QPainter>
#include <QPrinter>

namespace ruvo {

void previewKeyboardSheet(QWidget* parent, const std::function<QString(int)>& textOf,
                          const KeyboardDocument& document, const QStringList& headers,
                          const QString& proposedPdf, const FileDialog::Chooser& chooser)
{
    const auto paint = [&document, &headers](QPrinter* device) {
        QPainter painter(device);
        if (!painter.isActive())
            return;
        const QRect page = device->pageLayout().paintRectPixels(device->resolution());
        // Levels count from 1, so header i-1 titles level i. Every level after the first starts on
        // a new page.
        for (int level = 1; level <= headers.size(); ++level) {
            if (level > 1)
                device->newPage();
            // Each page is painted from the origin at the printable area's size, in device pixels.
            KeyboardSheet::paintPage(painter, QRect(QPoint(0, 0), page.size()), document, level,
                                     headers[level - 1]);
        }
    };
    PrintPreview preview(paint, headers.value(0), textOf, parent);
    preview.printer()->setPageOrientation(QPageLayout::Landscape);
    preview.setProposedPdf(proposedPdf);
    preview.setFileChooser(chooser);
    // The same PDF as the designer's own button writes.
    preview.setPdfWriter([&document, &headers](const QString& path) {
        QString error;
        return KeyboardSheet::writePdf(path, document, headers, error);
    });
    preview.fitWholePage();
    preview.exec();
}

} // namespace ruvo
