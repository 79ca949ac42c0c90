/*
 * Builds the folder and file name offered to a file dialog from a table row per kind. Each row
 * gives the home subfolder, the suffix, whether the day is added, and the name used when the given
 * name cleans to nothing. path() joins folder() and fileName(), and fileName() cleans the name
 * with safeName().
 */
#include "ProposedFile.h"

#include "HomeFolder.h"

#include <QDir>

namespace ruvo {

namespace {

struct KindRow
{
    ProposedFile::Kind kind;
    const char* folder;
    const char* suffix;
    bool dated;
    // Used when the name has nothing a file name can keep.
    const char* fallback;
};

constexpr KindRow Kinds[] = {
    {ProposedFile::Kind::ListPdf, "Reports", ".pdf", true, "RUVO"},
    {ProposedFile::Kind::DesignPdf, "Reports", ".pdf", false, "RUVO"},
    {ProposedFile::Kind::PrinterData, "LanData", ".dat", true, "RUVO"},
    {ProposedFile::Kind::LabelExchange, "LanData", ".dat", false, "Label"},
    {ProposedFile::Kind::LogoBitmap, "LanData", ".bmp", false, "Logo"},
};

const KindRow& rowOf(ProposedFile::Kind kind)
{
    for (const KindRow& row : Kinds) {
        if (row.kind == kind)
            return row;
    }
    // A kind absent from the table takes the first row: Reports, ".pdf", dated.
    return Kinds[0];
}

bool unsafe(QChar c)
{
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    return c.isSpace() || c.category() == QChar::Other_Control || forbidden.contains(c);
}

} // namespace

QString ProposedFile::folder(const QString& home, Kind kind)
{
    const QString made = HomeFolder::subfolder(home, QLatin1String(rowOf(kind).folder));
    // An empty result from HomeFolder::subfolder falls back to the home itself.
    return made.isEmpty() ? QDir::toNativeSeparators(home) : made;
}

QString ProposedFile::path(const QString& home, Kind kind, const QString& name, const QDate& day)
{
    return QDir::toNativeSeparators(QDir(folder(home, kind)).filePath(fileName(kind, name, day)));
}

QString ProposedFile::fileName(Kind kind, const QString& name, const QDate& day)
{
    const KindRow& row = rowOf(kind);
    QString base = safeName(name);
    if (base.isEmpty())
        base = QLatin1String(row.fallback);
    // An invalid day adds nothing. For a dated kind, "a/b" becomes "a_b", then "_" and the
    // yyyyMMdd text, then the suffix.
    if (row.dated && day.isValid())
        base += u'_' + day.toString(QStringLiteral("yyyyMMdd"));
    return base + QLatin1String(row.suffix);
}

QString ProposedFile::safeName(const QString& name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        // "  Q1: sales?" builds "_Q1_sales_". The second blank is skipped because the text already
        // ends in "_". The trimming below then leaves "Q1_sales". An underscore already in the
        // name also swallows a following unsafe character.
        if (!unsafe(c))
            safe += c;
        else if (!safe.endsWith(u'_'))
            safe += u'_';
    }
    // A leading dot hides the file, a trailing one is dropped by some systems.
    while (!safe.isEmpty() && (safe.front() == u'_' || safe.front() == u'.'))
        safe.remove(0, 1);
    while (!safe.isEmpty() && (safe.back() == u'_' || safe.back() == u'.'))
        safe.chop(1);
    return safe;
}

} // namespace ruvo
