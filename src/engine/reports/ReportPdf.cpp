/*
 * Turns a finished HTML report held in memory into an A4 PDF, with QTextDocument parsing the HTML
 * and printing it to a QPdfWriter on the given device.
 */
#include "ReportPdf.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace ruvo {

bool ReportPdf::write(const QByteArray& latin1Html, bool wide, QIODevice& out, QString& error)
{
    // Without a GUI application the call returns false with a message and writes nothing.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        error = QStringLiteral("no QGuiApplication for the fonts of a PDF");
        return false;
    }
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(wide ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    writer.setCreator(QStringLiteral("RUVO"));
    QTextDocument document;
    // The report is ISO-8859-1 with references for everything else, which
    // the HTML reader resolves.
    document.setHtml(QString::fromLatin1(latin1Html));
    // print paginates with the page size, orientation and margins set above; its outcome is not
    // checked, so true means only that a GUI application was present.
    document.print(&writer);
    return true;
}

} // namespace ruvo
