#include "TestMain.h"
#include "base/BuiltInTexts.h"
#include "base/TextOps.h"
#include "masterdata/Catalogue.h"
#include "printer/Layout.h"
#include "store/Databases.h"
#include "store/Installation.h"
#include "store/SchemaVersion.h"
#include "store/Sql.h"

#include <QTemporaryDir>

using namespace ruvo;

namespace {

QStringList column(const QSqlDatabase& db, const QString& sql)
{
    QStringList values;
    QSqlQuery query = Sql::select(db, sql);
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// The characters a layout field takes in a record.
int fieldWidth(const LayoutRow& row, int runningNumber)
{
    if (row.constant)
        return row.mode == 10 ? row.width + 1 : row.width;
    switch (row.mode) {
    case 29:
        return 2;
    case 30:
        return runningNumber >= 10 ? 2 : 1;
    case 31:
        return 1;
    default:
        return row.width;
    }
}

int rowWidth(const Layout& layout, int runningNumber = 1)
{
    int width = 0;
    for (const LayoutRow& row : layout.rows) {
        width += fieldWidth(row, runningNumber);
        if (row.separator == QLatin1String("NL"))
            width += 2;
        else
            width += int(row.separator.trimmed().size());
    }
    return width;
}

} // namespace

class TestInstallationData : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    Databases m_databases;

private Q_SLOTS:
    void initTestCase()
    {
        Installation installation(m_home.path(), QStringLiteral("till-1"));
        const Installation::Result result = installation.create(true, {});
        QVERIFY2(result.ok, qPrintable(result.error));
        m_databases.setPaths(installation.defaultDataFolder());
        QVERIFY(m_databases.openMaster());
        QVERIFY(m_databases.system().open());
        QVERIFY(m_databases.sales().open());
    }

    // The shipped XUP row and the program's version move together.
    void masterAtTheCurrentVersion()
    {
        QCOMPARE(Sql::scalar(m_databases.master().db(), QStringLiteral("select Version from XUP")).toInt(),
                 SchemaVersion::Current);
    }

    void columnOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        const QStringList change{"Update", "ChangeDate", "ChangeTime", "ChangeUser"};
        const auto numbered = [](int from, int to) {
            QStringList list;
            for (int i = from; i <= to; ++i)
                list << QStringLiteral("F%1").arg(i);
            return list;
        };
        QTest::newRow("D05") << "D05" << numbered(1, 33) + change;
        QTest::newRow("D45") << "D45" << numbered(1, 42) + change;
        QTest::newRow("D16") << "D16" << numbered(1, 11) + change;
        QTest::newRow("D14") << "D14" << numbered(1, 4) + change;
        QTest::newRow("D20") << "D20" << numbered(1, 5) + change;
        QTest::newRow("D12") << "D12" << QStringList{"F0"} + numbered(1, 10) + change;
        QTest::newRow("D17") << "D17" << numbered(1, 3) + change;
        QTest::newRow("D22") << "D22" << numbered(1, 3) + change;
        QTest::newRow("D23") << "D23" << QStringList{"F1", "F2", "ChangeDate", "ChangeTime", "ChangeUser"};
        QTest::newRow("D04") << "D04" << QStringList{"Nr", "Text", "ChangeDate", "ChangeTime", "ChangeUser"};
        QTest::newRow("XUP") << "XUP" << QStringList{"Version", "MDate"};
    }
    void columnOrder()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QCOMPARE(Sql::columnNames(m_databases.master().db(), table), columns);
    }

    void systemTables()
    {
        for (const char* table : {"data", "field", "output", "AKT", "LabelDef", "D16x", "keyboard", "DefD01",
                                  "report", "reportdefs", "cleanup", "import"}) {
            QVERIFY2(Sql::scalar(m_databases.system().db(), QStringLiteral("select count(*) from ") +
                                                                Sql::quoteIdentifier(QLatin1String(table)))
                             .toInt() > 0,
                     table);
        }
        QCOMPARE(
            Sql::scalar(m_databases.system().db(), QStringLiteral("select count(*) from LabelDef")).toInt(),
            320);
        QCOMPARE(Sql::scalar(m_databases.system().db(), QStringLiteral("select count(*) from D16x")).toInt(),
                 100);
        QCOMPARE(
            column(m_databases.sales().db(), QStringLiteral("select Tabelle from SETI order by Tabelle")),
            (QStringList{"T01", "T02", "Z01", "Z02", "Z03", "Z04"}));
    }

    void layoutsUseTheirWritersModesAndFit()
    {
        const QSqlDatabase system = m_databases.system().db();
        const QSqlDatabase master = m_databases.master().db();
        const QStringList names =
            column(system, QStringLiteral("select distinct \"table\" from output where version = 1"));
        QVERIFY(names.size() >= 11);
        for (const QString& name : names) {
            LayoutWriter writer;
            QVERIFY2(writerForLayout(name, writer), qPrintable(name));
            const Layout layout = Layout::load(system, name);
            int sourceColumns = int(Sql::columnNames(master, name.left(3)).size());
            for (const LayoutRow& row : layout.rows) {
                QVERIFY2(acceptsMode(writer, row.mode, row.constant),
                         qPrintable(
                             QStringLiteral("%1 field %2 mode %3").arg(name).arg(row.fieldnr).arg(row.mode)));
                const int extra = writer == LayoutWriter::D01 && row.mode == 2 ? 2 : 0; // the second pass
                QVERIFY2(
                    row.constant || row.source + extra < sourceColumns,
                    qPrintable(
                        QStringLiteral("%1 field %2 source %3").arg(name).arg(row.fieldnr).arg(row.source)));
            }
            // Length without the address: the record code and the rows a record takes.
            int length = 0;
            switch (writer) {
            case LayoutWriter::D01:
                length = 4 + 13 * rowWidth(layout);
                break;
            case LayoutWriter::D03:
                length = 4 + 8 * rowWidth(layout);
                break;
            case LayoutWriter::D12:
                length = 4 + Sql::scalar(master, QStringLiteral("select count(*) from D12")).toInt() *
                                 rowWidth(layout);
                break;
            case LayoutWriter::D13:
            case LayoutWriter::D15:
                length = 4 + 4 * rowWidth(layout, 9) + rowWidth(layout, 10);
                break;
            case LayoutWriter::D21:
                length = 4 + 4 * rowWidth(layout, 9);
                break;
            case LayoutWriter::D14:
            case LayoutWriter::D05L:
                length = 5 + rowWidth(layout);
                break;
            case LayoutWriter::D05X: {
                int key = 0;
                for (const LayoutRow& row : layout.rows)
                    key += row.mode >= 321 && row.mode <= 323 ? 0 : fieldWidth(row, 1);
                length = 4 + 2 * (key + 1 + 48);
                break;
            }
            case LayoutWriter::D05Y: {
                for (const LayoutRow& row : layout.rows)
                    length += row.mode == 32 ? 112 : row.mode == 33 ? 3 : fieldWidth(row, 1);
                length += 4;
                break;
            }
            }
            QVERIFY2(length <= 128,
                     qPrintable(QStringLiteral("%1 makes records of %2 characters").arg(name).arg(length)));
        }
    }

    void fieldRowsAddressExistingColumns()
    {
        QSqlQuery query = Sql::select(m_databases.system().db(),
                                      QStringLiteral("select \"table\", fieldnr, dbfname from field"));
        int rows = 0;
        DatabaseHandle resource(QStringLiteral("check"));
        resource.setPath(m_databases.resource().path());
        QVERIFY(resource.open());
        while (query.next()) {
            ++rows;
            const QString table = query.value(0).toString();
            const int fieldnr = query.value(1).toInt();
            QSqlDatabase db = m_databases.master().db();
            if (table.startsWith(u'T') || table.startsWith(u'Z'))
                db = m_databases.sales().db();
            else if (table == QLatin1String("STRINGS"))
                db = resource.db();
            const QStringList columns = Sql::columnNames(db, table);
            QVERIFY2(fieldnr >= 1 && fieldnr <= columns.size(),
                     qPrintable(QStringLiteral("%1 field %2").arg(table).arg(fieldnr)));
            QCOMPARE(columns[fieldnr - 1], query.value(2).toString());
        }
        QVERIFY(rows > 300);
    }

    void textNumbersExist()
    {
        const QSqlDatabase system = m_databases.system().db();
        QStringList numbers = column(system, QStringLiteral("select Name from data"));
        numbers << column(system, QStringLiteral("select Name from field"));
        numbers << column(system, QStringLiteral("select Job from AKT"));
        numbers << column(system, QStringLiteral("select Name from report"));
        numbers << column(system, QStringLiteral("select Description from cleanup"));
        numbers << column(system, QStringLiteral("select Description from import"));
        numbers << column(system, QStringLiteral("select F3 from LabelDef where F3 > 0"));
        numbers << column(m_databases.master().db(), QStringLiteral("select F2 from D94"));
        for (const QString& btext :
             column(system, QStringLiteral("select btext from field where btext <> ''")))
            numbers << GetField(btext, QStringLiteral(";"), 1);
        for (const QString& link :
             column(system, QStringLiteral("select LinkItem from field where Button <> 0")))
            numbers << link;
        QSqlQuery lists =
            Sql::select(system, QStringLiteral("select Type, flag from field where Type in (3, 21)"));
        while (lists.next()) {
            const QStringList parts = lists.value(1).toString().split(u';');
            for (int i = lists.value(0).toInt() == 3 ? 1 : 0; i < parts.size();
                 i += lists.value(0).toInt() == 3 ? 2 : 1)
                numbers << parts[i];
        }
        const BuiltInTexts& texts = BuiltInTexts::shipped();
        int checked = 0;
        for (const QString& text : numbers) {
            bool ok = false;
            const int number = text.trimmed().toInt(&ok);
            if (!ok || number <= 0)
                continue;
            ++checked;
            QVERIFY2(texts.contains(number) && texts.contains(number + 5000),
                     qPrintable(QString::number(number)));
        }
        QVERIFY(checked > 500);
    }

    void treeParentsExist()
    {
        const QList<CatalogueNode> nodes = Catalogue::readNodes(m_databases.system().db());
        for (bool multiPrinter : {false, true}) {
            const QList<TreeNode> tree = Catalogue::buildTree(nodes, multiPrinter);
            QVERIFY(tree.size() > 10);
            for (const TreeNode& node : tree)
                QCOMPARE(node.parent,
                         node.node.parentIndex); // every parent index names a node created before
        }
    }

    void sampleShopHasWorkToSend()
    {
        const QSqlDatabase master = m_databases.master().db();
        QVERIFY(Sql::scalar(master, QStringLiteral("select count(*) from D05")).toInt() >= 25);
        QCOMPARE(
            Sql::scalar(master, QStringLiteral("select count(*) from D05 where \"Update\" <> 1")).toInt(), 0);
        QVERIFY(Sql::scalar(master, QStringLiteral("select F2 from UPD where F1 = 'D05'")).toInt() != 0);
        QVERIFY(
            !Sql::scalar(master, QStringLiteral("select F3 from D20 where F1 = 11")).toByteArray().isEmpty());
        QVERIFY(Sql::scalar(master, QStringLiteral("select count(*) from D16 where F1 in (21, 22)")).toInt() >
                0);
        QVERIFY(
            Sql::scalar(master, QStringLiteral("select count(*) from D05 where F14 like '%#00%'")).toInt() >
            0);
    }
};

RUVO_TEST_MAIN(TestInstallationData)
#include "tst_installationdata.moc"
