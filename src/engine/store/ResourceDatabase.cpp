/*
 * Builds the resource database, whose STRINGS table has an ID and nine text columns L1 to L9, and
 * fills it from the built-in texts. FillStrings wraps AppendStrings in a transaction and commits
 * it. AppendStrings reads the block size from text 2 and writes one row for each text number from
 * 1000 upwards that has a German text.
 */
#include "ResourceDatabase.h"

#include "Sql.h"
#include "Transaction.h"
#include "base/BuiltInTexts.h"
#include "base/TextOps.h"
#include "base/Version.h"

namespace ruvo::ResourceDatabase {

TableDef Create_Strings_Table()
{
    TableDef table(QStringLiteral("STRINGS"));
    table.AddField(QStringLiteral("ID"), int(FieldType::Long), 4, false, false, QStringLiteral("0"));
    for (int language = 1; language <= 9; ++language)
        table.AddField(QStringLiteral("L%1").arg(language), int(FieldType::Text), 250, false, true);
    // The flags are passed to AddIndex as they stand.
    table.AddIndex(QStringLiteral("ID"), QStringLiteral("ID"), false, true, false, false);
    return table;
}

bool Create_Resource_Database(const QString& path, const MessageSink& sink)
{
    DatabaseCreation creation(QLatin1String(ProgramTitle), sink);
    return creation.run(path, QStringLiteral("Create_Resource_Database"),
                        {{QStringLiteral("Create_Strings_Table"), Create_Strings_Table}});
}

// A Transaction that is never committed is the caller's own Transaction object; use AppendStrings
// when one is already open.
int FillStrings(const QSqlDatabase& db, const BuiltInTexts& texts)
{
    Transaction transaction(db);
    const int rows = AppendStrings(db, texts);
    transaction.commit();
    return rows;
}

int AppendStrings(const QSqlDatabase& db, const BuiltInTexts& texts)
{
    // Texts are stored as consecutive blocks of this size, one block per language, so text n of
    // language index L sits at L * block + n. With a block of 5000, text 1234 of the third
    // language (L = 2) is 11234.
    const int block = leadingInt(texts.value(2));
    // A block of 1000 or less leaves no numbers from 1000 up to fill.
    if (block <= 1000)
        return 0;
    QStringList columns{QStringLiteral("ID")};
    QStringList marks{QStringLiteral("?")};
    for (int language = 1; language <= 9; ++language) {
        columns << QStringLiteral("L%1").arg(language);
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("insert into STRINGS (%1) values (%2)")
                               .arg(columns.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    int rows = 0;
    for (int number = 1000; number < block; ++number) {
        const QString german = texts.value(number);
        // A number without a German text gets no row at all, even if other languages have one.
        if (german.isEmpty())
            continue;
        QVariantList values{number};
        for (int language = 0; language < 9; ++language)
            values << texts.value(language * block + number);
        // A failed insert is skipped and not counted, so the result can be smaller than the number
        // of German texts.
        if (Sql::exec(db, insert, values))
            ++rows;
    }
    return rows;
}

} // namespace ruvo::ResourceDatabase
