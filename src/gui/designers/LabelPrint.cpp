#include "LabelPrint.h"

#include "base/Dots.h"
#include "designers/LabelDocument.h"
#include "designers/LabelPainter.h"

#include <QPageLayout>
#include <QPainter>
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

} // namespace ruvo::LabelPrint
