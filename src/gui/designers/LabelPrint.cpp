#include "LabelPrint.h"

#include "base/Dots.h"
#include "designers/LabelDocument.h"
#include "designers/LabelPainter.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace ruvo::LabelPrint {

QPageLayout pageLayout(const LabelDocument& document)
{
    const QSizeF size(Dots(document.header().width).millimetres(),
                      Dots(document.header().height).millimetres());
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
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(partial);
        return false;
    }
    return QFile::rename(partial, path);
}

void preview(QWidget* parent, const QString& title, const LabelDocument& document)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, document);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("labelPrintPreview"));
    dialog.setWindowTitle(title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter* p) { print(*p, document); });
    dialog.exec();
}

} // namespace ruvo::LabelPrint
