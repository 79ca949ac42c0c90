/*
 * Reads and writes the four page-size keys of the report settings file under home, in the section
 * that ReportSettings uses.
 */
#include "ReportPageSettings.h"

#include "ReportSettings.h"
#include "base/IniFile.h"

namespace ruvo {

namespace {

const QString Section = QLatin1String(ReportSettings::Section);

} // namespace

ReportPageSettings ReportPageSettings::read(const QString& home)
{
    const IniFile file(ReportSettings::filePath(home));
    // Values are trimmed, and a missing or blank key reads as "0", so " 1200 " comes back as
    // "1200".
    const auto value = [&file](const char* key) {
        const QString text = file.read(Section, QLatin1String(key)).trimmed();
        return text.isEmpty() ? QStringLiteral("0") : text;
    };
    return {value("TableWidth"), value("PageHeight"), value("TableWidthL"), value("PageHeightL")};
}

bool ReportPageSettings::write(const QString& home) const
{
    IniFile file(ReportSettings::filePath(home));
    // All four entries go to the file in one write call, in this order, and the call's result is
    // returned.
    return file.write(QList<IniFile::Entry>{{Section, QStringLiteral("PageHeight"), pageHeight},
                                            {Section, QStringLiteral("PageHeightL"), pageHeightL},
                                            {Section, QStringLiteral("TableWidthL"), tableWidthL},
                                            {Section, QStringLiteral("TableWidth"), tableWidth}});
}

} // namespace ruvo
