#pragma once

#include "gui/widgets/FileDialog.h"

#include <QStringList>
#include <functional>

class QWidget;

namespace ruvo {

class KeyboardDocument;

// The print preview of a keyboard's key overlay sheet, one page per header
// (level), from which the user prints or saves the PDF (proposedPdf
// offered, chooser asking).
void previewKeyboardSheet(QWidget* parent, const std::function<QString(int)>& textOf,
                          const KeyboardDocument& document, const QStringList& headers,
                          const QString& proposedPdf, const FileDialog::Chooser& chooser);

} // namespace ruvo
