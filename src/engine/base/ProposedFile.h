#pragma once

#include <QDate>
#include <QString>

namespace ruvo {

// Where a file dialog starts and which name it offers. What the program
// writes for the user lands in a folder of the home named for its purpose,
// so the user finds it again and the next dialog starts where the last file
// went; the name says what the file holds.
class ProposedFile
{
public:
    enum class Kind
    {
        ListPdf,       // a grid or list printed to PDF: Reports, named with the day
        DesignPdf,     // a label or key sheet printed to PDF: Reports
        PrinterData,   // the printer data file of the file export and import: LanData, with the day
        LabelExchange, // one label format as an exchange file: LanData
        LogoBitmap,    // a logo's picture: LanData
    };

    // The folder of the home for kind, created when missing; the home itself
    // when the folder cannot be made, so a dialog never starts elsewhere.
    static QString folder(const QString& home, Kind kind);

    // folder(home, kind) with the file name for name: made safe for every
    // file system, the day (yyyyMMdd) added where the kind keeps copies over
    // time, and the kind's suffix.
    static QString path(const QString& home, Kind kind, const QString& name,
                        const QDate& day = QDate::currentDate());

    // The file name for name as path() makes it, without a folder.
    static QString fileName(Kind kind, const QString& name, const QDate& day = QDate::currentDate());

    // name with blanks and the characters no file system takes (separators,
    // < > : " | ? * and control characters) as "_", runs of them as one, and
    // no "_" or dot at either end; empty when nothing is left.
    static QString safeName(const QString& name);
};

} // namespace ruvo
