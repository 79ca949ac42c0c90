#pragma once

#include "gui/widgets/FileDialog.h"

#include <functional>

class QPageLayout;
class QPrinter;
class QString;
class QWidget;

namespace ruvo {

class LabelDocument;

// The test print of a label format: the label at its real size, eight dots
// to the millimetre, on a page of the label's own size.
namespace LabelPrint {

QPageLayout pageLayout(const LabelDocument& document);
// Prepares the printer's page for the label (a printer may refuse odd sizes
// and keep its own; the label is then drawn at its size in the corner).
void preparePrinter(QPrinter& printer, const LabelDocument& document);
bool print(QPrinter& printer, const LabelDocument& document);
// The label as a PDF file, written under another name and renamed when
// complete, so a failure leaves no half file and an older file stays whole.
bool writePdf(const QString& path, const LabelDocument& document);
// The print preview window, from which the user prints or saves the PDF
// (proposedPdf offered, chooser asking).
void preview(QWidget* parent, const std::function<QString(int)>& textOf, const LabelDocument& document,
             const QString& proposedPdf, const FileDialog::Chooser& chooser);

} // namespace LabelPrint

} // namespace ruvo
