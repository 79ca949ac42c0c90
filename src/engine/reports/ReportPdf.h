#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace ruvo {

// Lays an HTML report out on A4 pages and writes it as PDF, the wide
// article list across the page. Needs a QGuiApplication for the fonts.
class ReportPdf
{
public:
    static bool write(const QByteArray& latin1Html, bool wide, QIODevice& out, QString& error);
};

} // namespace ruvo
