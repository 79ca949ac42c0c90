/*
 * Turns a mapping typed as comma-separated "N=COLUMN" parts into a map from zero-based file column
 * to upper-cased article column, writes it back in the same form, checks it against the article
 * table's columns, and keeps it as a one-line UTF-8 file NAME.map in the home's PriceLists folder.
 * save writes text() and load reads it back through parse, so a saved mapping is parsed and
 * checked again each time it is used; every name passes isValidName before a path is built from
 * it.
 */
#include "PriceMapping.h"

#include "store/Databases.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace ruvo {

namespace {

const QString Extension = QStringLiteral(".map");
const QString NoHeader = QStringLiteral("noheader");

} // namespace

std::optional<PriceMapping> PriceMapping::parse(const QString& text, QString& error)
{
    PriceMapping mapping;
    // Empty parts are skipped, so a doubled or trailing comma passes; "noheader" may stand
    // anywhere in the list and in any case.
    for (const QString& raw : text.split(u',', Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        if (part.compare(NoHeader, Qt::CaseInsensitive) == 0) {
            mapping.header = false;
            continue;
        }
        bool number = false;
        // Example: " 3 = f4 " gives column 3 and target "F4", stored under key 2; a column below 1
        // is refused because the text counts from 1.
        const int column = part.section(u'=', 0, 0).trimmed().toInt(&number);
        // The target is everything after the first '=', so a part with a second '=' keeps it in
        // the target.
        const QString target = part.section(u'=', 1).trimmed().toUpper();
        if (!number || column < 1 || target.isEmpty() || !part.contains(u'=')) {
            error = QStringLiteral("\"%1\" is not COLUMN=FIELD").arg(part);
            return std::nullopt;
        }
        // Only a file column named twice is refused here; one article column filled from two file
        // columns passes parse and is caught by check.
        if (mapping.columns.contains(column - 1)) {
            error = QStringLiteral("column %1 is mapped twice").arg(column);
            return std::nullopt;
        }
        mapping.columns.insert(column - 1, target);
    }
    // A text of only commas or only "noheader" maps nothing and is refused.
    if (mapping.columns.isEmpty()) {
        error = QStringLiteral("no column is mapped");
        return std::nullopt;
    }
    return mapping;
}

QString PriceMapping::text() const
{
    QStringList parts;
    // QMap iterates in key order, so {0:"F1", 3:"F4"} with header false always gives
    // "1=F1,4=F4,noheader".
    for (auto it = columns.begin(); it != columns.end(); ++it)
        parts << QStringLiteral("%1=%2").arg(it.key() + 1).arg(it.value());
    if (!header)
        parts << NoHeader;
    return parts.join(u',');
}

QString PriceMapping::check(const QStringList& articleColumns) const
{
    QStringList seen;
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        if (!articleColumns.contains(it.value(), Qt::CaseInsensitive))
            return QStringLiteral("column %1: %2 is not a column of the articles").arg(it.key() + 1).arg(it.value());
        // Compared case-sensitively, which holds for mappings from parse because it upper-cases
        // every target.
        if (seen.contains(it.value()))
            return QStringLiteral("%1 is filled from two columns").arg(it.value());
        seen << it.value();
    }
    if (!seen.contains(QStringLiteral("F1")))
        return QStringLiteral("no column gives the article number (F1)");
    return {};
}

QString PriceMapping::folder(const QString& home)
{
    return QDir(home).filePath(QStringLiteral("PriceLists"));
}

bool PriceMapping::isValidName(const QString& name)
{
    // A leading dot is refused as well, so "." and ".." and hidden names cannot be used.
    return Databases::isPlainFolderName(name) && !name.startsWith(u'.');
}

bool PriceMapping::save(const QString& home, const QString& name, const PriceMapping& mapping, QString& error)
{
    if (!isValidName(name)) {
        error = QStringLiteral("\"%1\" cannot be the name of a mapping").arg(name);
        return false;
    }
    // On this failure the error holds only the folder's path.
    if (!QDir().mkpath(folder(home))) {
        error = QDir::toNativeSeparators(folder(home));
        return false;
    }
    // QSaveFile replaces the file only on commit, so a failed write leaves an earlier mapping of
    // that name as it was.
    QSaveFile file(QDir(folder(home)).filePath(name + Extension));
    if (!file.open(QIODevice::WriteOnly) || file.write(mapping.text().toUtf8() + '\n') < 0 || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

std::optional<PriceMapping> PriceMapping::load(const QString& home, const QString& name, QString& error)
{
    if (!isValidName(name)) {
        error = QStringLiteral("\"%1\" cannot be the name of a mapping").arg(name);
        return std::nullopt;
    }
    QFile file(QDir(folder(home)).filePath(name + Extension));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("no mapping \"%1\" in %2").arg(name, QDir::toNativeSeparators(folder(home)));
        return std::nullopt;
    }
    // At most the first 4096 bytes are read; trimmed drops the newline that save appends.
    return parse(QString::fromUtf8(file.read(4096)).trimmed(), error);
}

QStringList PriceMapping::names(const QString& home)
{
    QStringList found;
    // Sorted by file name, with the extension cut off, so the names match what load expects.
    for (const QString& file : QDir(folder(home)).entryList({u'*' + Extension}, QDir::Files, QDir::Name))
        found << file.chopped(Extension.size());
    return found;
}

} // namespace ruvo
