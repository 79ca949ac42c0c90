/*
 * Sizes a printer's page to the label, draws the label on it through LabelPainter, and builds both
 * the PDF file and the print preview on those two steps. print only scales the drawing, so
 * preparePrinter has to run first to set the full-page, margin-free page.
 */
#include "LabelPrint.h"

#include "base/Dots.h"
#include "designers/LabelDocument.h"
#include "designers/LabelPainter.h"
#include "gui/widgets/PrintPreview.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace ruvo::LabelPrint {

QPageLayout pageLayout(const LabelDocument& document)
{
    const QSizeF size(document.header().width.millimetres(), document.header().height.millimetres());
    // ExactMatch keeps the label's own size instead of the nearest standard paper, and the page
    // has no margins.
    return QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF());
}

void preparePrinter(QPrinter& printer, const LabelDocument& document)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(document));
}

bool print(QPrinter& printer, const LabelDocument& document)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // Twips of the preview back to dots, then to the printer's pixels.
    const double millimetresPerTwip = 1.0 / (document.scale() * Dots::PerMillimetre);
    const double pixelsPerMillimetre = printer.resolution() / 25.4;
    painter.scale(millimetresPerTwip * pixelsPerMillimetre, millimetresPerTwip * pixelsPerMillimetre);
    LabelPainter(document).paint(painter);
    return painter.end();
}

bool writePdf(const QString& path, const LabelDocument& document)
{
    const QString partial = path + QStringLiteral(".part");
    // A part file left by an earlier failed run is removed first.
    QFile::remove(partial);
    bool written = false;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(partial);
        preparePrinter(printer, document);
        written = print(printer, document);
    } // the printer closes its file here
    if (!written || !QFileInfo(partial).isFile()) {
        QFile::remove(partial);
        return false;
    }
    // The old file is removed because the rename cannot replace an existing file. If it cannot be
    // removed, it stays as it was.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(partial);
        return false;
    }
    return QFile::rename(partial, path);
}

void preview(QWidget* parent, const std::function<QString(int)>& textOf, const LabelDocument& document,
             const QString& proposedPdf, const FileDialog::Chooser& chooser)
{
    // The callbacks hold a reference to the document, which stays alive because exec() returns
    // only when the dialog is closed.
    PrintPreview dialog([&document](QPrinter* printer) { print(*printer, document); }, document.header().name,
                        textOf, parent);
    preparePrinter(*dialog.printer(), document);
    dialog.setProposedPdf(proposedPdf);
    dialog.setFileChooser(chooser);
    // The same PDF as the designer's own: a page of the label's size.
    dialog.setPdfWriter([&document](const QString& path) { return writePdf(path, document); });
    dialog.fitWholePage();
    dialog.exec();
}

} // namespace ruvo::LabelPrint
