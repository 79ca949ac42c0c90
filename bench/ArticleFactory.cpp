/*
 * Builds the shops the benchmarks run on. fillArticles writes count generated rows into table D05
 * of a master database through one prepared insert inside one transaction. createShop makes a
 * fresh master and system database in a folder and fills the master. copyShopToServer then adds a
 * sales database beside those files and migrates all three to a server, so it expects the files
 * createShop leaves under their fixed names. The generator has a fixed seed, so the same count
 * always yields the same rows.
 */
#include "ArticleFactory.h"

#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/SalesDatabase.h"
#include "store/ServerMigration.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QDir>

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

namespace ruvo::bench {

namespace {

// Names are picked by article number modulo their count: with nine names, article 10 gets
// names[1], "Roggenmischbrot".
const QStringList names{
    QStringLiteral("Bauernbrot"),       QStringLiteral("Roggenmischbrot"), QStringLiteral("Käse Gouda"),
    QStringLiteral("Schinken gekocht"), QStringLiteral("Salami Milano"),   QStringLiteral("Apfelstrudel"),
    QStringLiteral("Kartoffelsalat"),   QStringLiteral("Hähnchenbrust"),   QStringLiteral("Leberkäse")};
const QStringList words{QStringLiteral("Weizenmehl"), QStringLiteral("Wasser"), QStringLiteral("Salz"),
                        QStringLiteral("Hefe"),       QStringLiteral("Zucker"), QStringLiteral("Milch"),
                        QStringLiteral("Ei"),         QStringLiteral("Rapsöl"), QStringLiteral("Gewürze"),
                        QStringLiteral("Senf")};

// A zero-padded code from 1 to 59 (e.g. "#0007"), then random words until the line reaches 20
// characters; the last word may overshoot, so the line is cut to 24.
QString ingredientLine(QRandomGenerator& random)
{
    QString line = QStringLiteral("#%1").arg(random.bounded(1, 60), 4, 10, QLatin1Char('0'));
    while (line.size() < 20)
        line += u' ' + words[random.bounded(words.size())];
    return line.left(24);
}

} // namespace

bool fillArticles(const QSqlDatabase& master, int count, QString& error)
{
    // The fixed seed makes separate runs with the same count write identical articles, so their
    // figures compare.
    QRandomGenerator random(42);
    // commit is only reached after every row was inserted; an early return leaves the rows
    // uncommitted.
    Transaction transaction(master);
    // The column order must match the order of values below: 7 leading columns, F14 to F24 (ten
    // ingredient lines and the long text), F31 and the quoted "Update", 20 in all.
    QStringList columns{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
                        QStringLiteral("F4"), QStringLiteral("F5"), QStringLiteral("F7"),
                        QStringLiteral("F8")};
    for (int i = 14; i <= 24; ++i)
        columns << QStringLiteral("F%1").arg(i);
    columns << QStringLiteral("F31") << QStringLiteral("\"Update\"");
    // One placeholder per column, 20 in all.
    QStringList marks(columns.size(), QStringLiteral("?"));
    DbError failure;
    QSqlQuery insert = Sql::prepare(
        master, QStringLiteral("insert into D05 (%1) values (%2)").arg(columns.join(u','), marks.join(u',')),
        &failure);
    if (failure.isError()) {
        error = failure.description;
        return false;
    }
    // Built once: twelve sentences cycling through the words; each row takes a prefix of 150 to
    // 299 characters of it.
    QString longText;
    for (int i = 0; i < 12; ++i)
        longText +=
            words[i % words.size()] + QStringLiteral(" aus der Region, frisch und sorgfältig verarbeitet. ");
    for (int n = 1; n <= count; ++n) {
        // Price from 50..3999 cents, i.e. 0.50 to 39.99; the next three columns get small random
        // integers.
        QVariantList values{n,
                            names[n % names.size()],
                            QStringLiteral("Nr. %1").arg(n),
                            random.bounded(50, 4000) / 100.0,
                            random.bounded(1, 10),
                            random.bounded(0, 200),
                            random.bounded(1, 30)};
        for (int line = 0; line < 10; ++line)
            values << ingredientLine(random);
        // The long text, then F31 = 0 and "Update" = 1, completing the 20 values.
        values << longText.left(150 + random.bounded(150)) << 0 << 1;
        // Values are bound by position into the one prepared statement, which is reused for every
        // row.
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values[i]);
        if (!insert.exec()) {
            error = insert.lastError().text();
            return false;
        }
    }
    return transaction.commit();
}

// The && chain stops at the first failure, leaving that step's message in error.
bool createShop(const QString& folder, DatabaseHandle& master, DatabaseHandle& system, int count, QString& error)
{
    master.setPath(QDir(folder).filePath(QStringLiteral("ruvodat.db")));
    system.setPath(QDir(folder).filePath(QStringLiteral("ruvosys.db")));
    return InstallationData::createDatabase(master, {QStringLiteral("master")}, error) &&
           InstallationData::createDatabase(system, {QStringLiteral("system")}, error) &&
           fillArticles(master.db(), count, error);
}

bool copyShopToServer(const QString& folder, const QString& serverEntry, QString& error)
{
    const QDir dir(folder);
    const QString salesPath = dir.filePath(QStringLiteral("ruvoums.db"));
    {
        DatabaseHandle sales(QStringLiteral("bench-sales"));
        sales.setPath(salesPath);
        // Messages from creating the sales database are dropped; on failure the text comes from
        // the handle's last error.
        if (!SalesDatabase::Create_Sales_Database(salesPath, [](const UserMessage&) {}) || !sales.open()) {
            error = sales.lastError().description;
            return false;
        }
        if (!InstallationData::load(sales.db(), QStringLiteral("sales"), error))
            return false;
    }
    ServerMigration migration(ServerAddress::parse(serverEntry));
    migration.setLocalFiles(dir.filePath(QStringLiteral("ruvosys.db")), dir.filePath(QStringLiteral("ruvodat.db")),
                            salesPath);
    const ServerMigration::Result copied = migration.toServer(true);
    // The migration's error text is copied even on success, where the result's ok decides.
    error = copied.error;
    return copied.ok;
}

} // namespace ruvo::bench
