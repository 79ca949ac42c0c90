#pragma once

#include <QString>

class QWidget;

namespace ruvo {

// Prints an HTML or text file on a printer the user chooses; other files go
// to the desktop's default program. The outcome is not reported.
void PrintDocument(const QString& file, QWidget* parent);

} // namespace ruvo
