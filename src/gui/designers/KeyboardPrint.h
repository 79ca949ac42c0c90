#pragma once

#include <QStringList>

class QWidget;

namespace ruvo {

class KeyboardDocument;

// The print preview of a keyboard's key overlay sheet, one page per header
// (level), with Qt's page set-up and printing.
void previewKeyboardSheet(QWidget* parent, const KeyboardDocument& document, const QStringList& headers,
                          const QString& title);

} // namespace ruvo
