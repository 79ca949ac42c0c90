#pragma once

#include <QMap>
#include <QStringList>
#include <optional>

namespace ruvo {

// Which column of a price file goes into which article column, and whether
// the file starts with a line of headers. Written "1=F1,2=F2,4=F4" with the
// file's columns counted from 1, as a user types it; saved by name in the
// home's PriceLists/ folder to be used again.
class PriceMapping
{
public:
    QMap<int, QString> columns; // file column from 0 -> article column
    bool header = true;

    // Nullopt with error naming the part that is not "N=COLUMN".
    static std::optional<PriceMapping> parse(const QString& text, QString& error);
    QString text() const;

    // The first fault against the article table's columns: no article
    // number, an unknown column, a column filled twice; empty when none.
    QString check(const QStringList& articleColumns) const;

    static QString folder(const QString& home);
    // A name is a plain file name: it cannot lead out of the folder.
    static bool isValidName(const QString& name);
    static bool save(const QString& home, const QString& name, const PriceMapping& mapping, QString& error);
    static std::optional<PriceMapping> load(const QString& home, const QString& name, QString& error);
    static QStringList names(const QString& home);
};

} // namespace ruvo
