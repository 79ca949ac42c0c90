/*
 * Prints a .htm, .html or .txt file, matched case-insensitively, through the print dialog. Any
 * other file is handed to Launcher::OpenTarget. A file that cannot be opened ends the call
 * silently.
 */
#include "DocumentPrinter.h"

#include "base/Launcher.h"

#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringDecoder>
#include <QTextDocument>

namespace ruvo {

void PrintDocument(const QString& file, QWidget* parent)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    const bool html = suffix == QLatin1String("htm") || suffix == QLatin1String("html");
    if (!html && suffix != QLatin1String("txt")) {
        Launcher::OpenTarget(file);
        return;
    }
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = input.readAll();
    // Bytes that are not valid UTF-8 are read again as Latin-1, so any file yields some text
    // instead of replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);

    QTextDocument document;
    if (html)
        document.setHtml(text);
    else
        document.setPlainText(text);
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        document.print(&printer);
}

} // namespace ruvo
