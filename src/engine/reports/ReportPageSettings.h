#pragma once

#include <QString>

namespace ruvo {

// The four page sizes of the report settings the page settings dialog edits:
// width and rows of the portrait page and of the wide page. Read as the file
// holds them, without the defaults the report view writes, so a key the
// file lacks shows as "0".
struct ReportPageSettings
{
    QString tableWidth;
    QString pageHeight;
    QString tableWidthL;
    QString pageHeightL;

    static ReportPageSettings read(const QString& home);
    // Writes the four keys in one replacement of the file; false when it
    // could not be written.
    bool write(const QString& home) const;
};

} // namespace ruvo
