#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace ruvo {

// Lays an HTML report out on A4 pages and writes it as PDF. Needs a
// QGuiApplication for the fonts.
class ReportPdf
{
public:
    static bool write(const QByteArray& latin1Html, QIODevice& out, QString& error);
};

} // namespace ruvo
