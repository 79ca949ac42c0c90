/*
 * Checks the master-data record editor against databases created in a temporary directory. Before
 * each test function, init builds a master database with sample rows and a system database that
 * holds the field catalogue. A RecordForm is built from the catalogue for a table and mode, then
 * loaded into one text per field. The tests edit those texts, and RecordSave writes them back. The
 * master tables are then read directly to check stored values, refusals, change stamps and the UPD
 * flags that mark changed tables. The last tests call RecordSave's static per-table lookups
 * without opening a form.
 */
#include "TestMain.h"
#include "base/BuiltInTexts.h"
#include "masterdata/RecordForm.h"
#include "masterdata/RecordSave.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/Sql.h"

#include <QDate>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace ruvo;

namespace {

// Looks up a message by number in the shipped text table. It serves both as the form's message
// source and as the source of expected texts, so expectations follow the shipped wording.
QString textOf(int number)
{
    return BuiltInTexts::shipped().value(number);
}

using Mode = EditorRequest::Mode;

} // namespace

class TestRecordEditor : public QObject
{
    Q_OBJECT

private:
    // Shared by all test functions. init creates both database files in it under fixed names
    // before each one.
    QTemporaryDir m_dir;
    // Replaced in init and reset in cleanup, so each test function works on databases created for
    // it alone.
    std::unique_ptr<DatabaseHandle> m_master;
    std::unique_ptr<DatabaseHandle> m_system;
    // Message source handed to RecordForm::build; it resolves every number through textOf.
    const MessageText m_text{textOf};
    // One fixed save time for every SaveData call, so stored change dates, times and UPD dates can
    // be compared with literal strings.
    const QDateTime m_now{QDate(2027, 3, 4), QTime(10, 11, 12)};

    QSqlDatabase master() const { return m_master->db(); }
    QSqlDatabase system() const { return m_system->db(); }

    // Runs a statement on the given database. On failure it records a test failure that carries
    // the database error text followed by the statement.
    void exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {})
    {
        DbError error;
        QVERIFY2(Sql::exec(db, sql, params, &error), qPrintable(error.description + u' ' + sql));
    }

    // Returns the first column of the first row from the master database; used for counts and
    // single stored values.
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        return Sql::scalar(master(), sql, params);
    }

    // A form built and loaded; texts receives the field texts.
    bool open(RecordForm& form, QStringList& texts, const QString& table, Mode mode, const QString& key1 = {},
              const QString& key2 = {})
    {
        // A new record is requested by table alone. Every other mode addresses an existing row by
        // one or two key parts.
        const EditorRequest request = mode == Mode::New
                                          ? EditorRequest::forNew(table, QStringLiteral("band"))
                                          : EditorRequest::forRow(table, key1, key2, QStringLiteral("band"));
        // On failure the form's error is logged, so a failing QVERIFY at the call site has a
        // reason in the output.
        if (!form.build(system(), master(), request, mode, m_text)) {
            qWarning() << form.error();
            return false;
        }
        if (!form.load(master(), {}, texts)) {
            qWarning() << form.error();
            return false;
        }
        // A load that yields a different number of texts than fields counts as failure, which lets
        // the tests index texts by field position.
        return texts.size() == form.fields().size();
    }

    // Returns the position of the field bound to the column, or -1 when no field is bound to it.
    int fieldIndex(const RecordForm& form, const QString& column)
    {
        for (int i = 0; i < form.fields().size(); ++i) {
            if (form.fields()[i].column == column)
                return i;
        }
        return -1;
    }

private Q_SLOTS:
    // Creates master with its master and sample parts and system with its system part, then runs
    // the UPD reset below.
    void init()
    {
        m_master = std::make_unique<DatabaseHandle>(QStringLiteral("editor-master"));
        m_system = std::make_unique<DatabaseHandle>(QStringLiteral("editor-system"));
        m_master->setPath(m_dir.filePath(QStringLiteral("ruvodat.db")));
        m_system->setPath(m_dir.filePath(QStringLiteral("ruvosys.db")));
        QString error;
        QVERIFY2(InstallationData::createDatabase(
                     *m_master, {QStringLiteral("master"), QStringLiteral("sample")}, error),
                 qPrintable(error));
        QVERIFY2(InstallationData::createDatabase(*m_system, {QStringLiteral("system")}, error),
                 qPrintable(error));
        // Every UPD row starts with F2 at 0 and F3 null. A save that marks a table sets F2 to -1
        // and F3 to the save date, so the tests can see exactly which tables were marked.
        exec(master(), QStringLiteral("update UPD set F2 = 0, F3 = null"));
    }
    // Drops both handles after each test function, so the next init opens new ones.
    void cleanup()
    {
        m_master.reset();
        m_system.reset();
    }

    // In edit mode the form lists the catalogue's editable D30 fields in order and copies caption,
    // type, size and position from the catalogue. The first key field is locked, the next field is
    // open, and a key check is armed for saving.
    void formListsEditableFieldsInOrder()
    {
        RecordForm form;
        QStringList texts;
        QVERIFY(open(form, texts, QStringLiteral("D30"), Mode::Edit, QStringLiteral("1")));
        QStringList columns;
        for (const RecordField& field : form.fields())
            columns << field.column;
        QCOMPARE(columns, (QStringList{"F1", "F2", "F3"}));
        const RecordField& number = form.fields()[0];
        // The caption carries one leading blank before the shipped text.
        QCOMPARE(number.caption, u' ' + textOf(2100));
        QCOMPARE(number.info.type, 0);
        QCOMPARE(number.width, 400); // three digits and one more at 100 twips
        QCOMPARE(number.left, 2600);
        QCOMPARE(number.top, 300);
        QVERIFY(number.locked);
        QVERIFY(!form.fields()[1].locked);
        QVERIFY(form.hasKeyCheck());
        QCOMPARE(texts.mid(0, 2), (QStringList{"1", "Kartoffelsalat"}));
    }

    // A new D12 record starts from the defaults the form supplies, 1 for F0 and 0 for F1, not from
    // empty texts.
    void newRecordTakesDefaults()
    {
        RecordForm form;
        QStringList texts;
        QVERIFY(open(form, texts, QStringLiteral("D12"), Mode::New));
        QCOMPARE(texts.at(fieldIndex(form, QStringLiteral("F0"))), QStringLiteral("1"));
        QCOMPARE(texts.at(fieldIndex(form, QStringLiteral("F1"))), QStringLiteral("0"));
    }

    // Each row points one D30 catalogue entry at a column the master table lacks: either past its
    // last column, or under a name it does not have.
    void fieldRowWithoutItsColumnIsRefused_data()
    {
        QTest::addColumn<int>("fieldnr");
        QTest::addColumn<QString>("dbfname");
        QTest::newRow("past the last column") << 20 << "F20";
        QTest::newRow("column of another name") << 3 << "F9";
    }
    void fieldRowWithoutItsColumnIsRefused()
    {
        QFETCH(int, fieldnr);
        QFETCH(QString, dbfname);
        // The old entry is deleted first, so the inserted one is the only entry with that field
        // number. The column table is quoted because it is an SQL keyword.
        exec(system(),
             QStringLiteral("delete from field where %1 = 'D30' and fieldnr = ?")
                 .arg(Sql::quoteIdentifier("table")),
             {fieldnr});
        exec(system(),
             QStringLiteral("insert into field (%1, fieldnr, dbfname, %2, edit, Name) values ('D30', ?, ?, "
                            "1, -1, '2000')")
                 .arg(Sql::quoteIdentifier("table"), Sql::quoteIdentifier("Type")),
             {fieldnr, dbfname});
        RecordForm form;
        // build itself must refuse, before any load. Its error names both the column and the
        // table, so the bad catalogue entry can be found.
        QVERIFY(!form.build(system(), master(), EditorRequest::forNew(QStringLiteral("D30"), {}), Mode::New,
                            m_text));
        QVERIFY2(form.error().contains(dbfname), qPrintable(form.error()));
        QVERIFY(form.error().contains(QStringLiteral("D30")));
    }

    // In new mode a typed number is not used. The save assigns its own number, writes it back into
    // texts, and marks the table and every table in its link list as changed.
    void newNumberedRecordTakesNextNumber()
    {
        // Links D30 to D05 and D99, so the UPD checks below can show that linked tables are marked
        // too.
        exec(system(), QStringLiteral("update data set link = 'D05;D99' where %1 = 'D30'")
                           .arg(Sql::quoteIdentifier("Table")));
        RecordForm form;
        QStringList texts;
        QVERIFY(open(form, texts, QStringLiteral("D30"), Mode::New));
        // The typed 5 must be ignored; with the sample row numbered 1 the save hands out 2.
        texts[0] = QStringLiteral("5");
        texts[1] = QStringLiteral("Nudelsalat");
        texts[2] = QStringLiteral("Nudeln kochen");
        const RecordSave::Result result = RecordSave(form, master()).SaveData(texts, false, m_now);
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(texts[0], QStringLiteral("2"));
        QCOMPARE(value(QStringLiteral("select count(*) from D30 where F1 = 5")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("select F2 from D30 where F1 = 2")).toString(),
                 QStringLiteral("Nudelsalat"));
        // The stored text carries one trailing blank after the typed text.
        QCOMPARE(value(QStringLiteral("select F3 from D30 where F1 = 2")).toString(),
                 QStringLiteral("Nudeln kochen "));
        // Update is set to 1, the value updateValue gives for D30.
        QCOMPARE(value(QStringLiteral("select \"Update\" from D30 where F1 = 2")).toInt(), 1);
        // Change date, time and user come from the time passed to SaveData and a fixed user name.
        QCOMPARE(
            value(QStringLiteral(
                      "select ChangeDate || ' ' || ChangeTime || ' ' || ChangeUser from D30 where F1 = 2"))
                .toString(),
            QStringLiteral("2027-03-04 10:11:12 RUVO"));
        // The saved table and both linked tables get the flag and the save date.
        for (const QString& table : {QStringLiteral("D30"), QStringLiteral("D05"), QStringLiteral("D99")}) {
            QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = ?"), {table}).toInt(), -1);
            QCOMPARE(value(QStringLiteral("select F3 from UPD where F1 = ?"), {table}).toString(),
                     QStringLiteral("2027-03-04"));
        }
        // D12 is neither saved nor linked, so its flag must stay down.
        QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = 'D12'")).toInt(), 0);
    }

    // Each row reuses a key the table already has. Copy mode keeps the source row's key, and new
    // mode is given a key that is in use.
    void duplicateKeyIsRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::newRow("copied recipe keeps its number") << "D30" << int(Mode::Copy) << "1"
                                                        << "F1";
        QTest::newRow("new rate with a number in use") << "D12" << int(Mode::New) << "2"
                                                       << "F1";
        QTest::newRow("copied barcode keeps its number") << "D03" << int(Mode::Copy) << "2"
                                                         << "F1";
    }
    // A duplicate key is refused with message 1602 before anything is written. The row count and
    // the table's UPD flag stay as they were.
    void duplicateKeyIsRefused()
    {
        QFETCH(QString, table);
        QFETCH(int, mode);
        QFETCH(QString, key);
        QFETCH(QString, column);
        const int before = value(QStringLiteral("select count(*) from %1").arg(table)).toInt();
        RecordForm form;
        QStringList texts;
        QVERIFY(open(form, texts, table, Mode(mode), key));
        // The key is written into the key column explicitly, so the refusal comes from the
        // duplicate and not from an empty field.
        texts[fieldIndex(form, column)] = key;
        const RecordSave::Result result = RecordSave(form, master()).SaveData(texts, false, m_now);
        QCOMPARE(result.status, SaveOutcome::Status::Refused);
        QCOMPARE(result.messageNumber, 1602);
        // The message says which number is taken, not only the title.
        QCOMPARE(result.message, textOf(1602) + u'\n' + textOf(3211).arg(key));
        QCOMPARE(result.title, textOf(1603));
        QCOMPARE(result.refusal, 1602);
        QCOMPARE(value(QStringLiteral("select count(*) from %1").arg(table)).toInt(), before);
        QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = ?"), {table}).toInt(), 0);
    }

    // A table the descriptor has no select for is checked on the columns of
    // its key parts, and its second key part may not be 0.
    void tableWithoutRecordQueryIsCheckedOnKeyColumns_data()
    {
        QTest::addColumn<QString>("key2");
        QTest::addColumn<int>("message");
        QTest::newRow("pair in use") << "7" << 1602;
        QTest::newRow("second part 0") << "0" << 1607;
        QTest::newRow("new pair") << "8" << 0;
    }
    // Builds table D27 and its catalogue entries from scratch. F1 and F2 are indexed key parts, F3
    // is plain text, and the pair 3 and 7 already exists.
    void tableWithoutRecordQueryIsCheckedOnKeyColumns()
    {
        QFETCH(QString, key2);
        QFETCH(int, message);
        exec(master(),
             QStringLiteral("create table D27 (F1 integer, F2 integer, F3 text, \"Update\" integer, "
                            "ChangeDate text, ChangeTime text, ChangeUser text)"));
        exec(master(), QStringLiteral("insert into D27 (F1, F2, F3) values (3, 7, 'x')"));
        // One insert template serves all three catalogue entries. Per field it varies field
        // number, column, type, top position, link item and the index flag.
        const QString insert = QStringLiteral(
            "insert into field (\"table\", fieldnr, dbfname, Name, Type, edit, la, cl, ct, length, LinkItem, "
            "\"Index\") values ('D27', ?, ?, 2100, ?, -1, 1, 2600, ?, 5, ?, ?)");
        exec(system(), insert, {1, QStringLiteral("F1"), 0, 300, QStringLiteral("I1"), -1});
        exec(system(), insert, {2, QStringLiteral("F2"), 0, 700, QStringLiteral("I2"), -1});
        exec(system(), insert, {3, QStringLiteral("F3"), 1, 1100, QString(), 0});
        RecordForm form;
        QStringList texts;
        QVERIFY(open(form, texts, QStringLiteral("D27"), Mode::New));
        // Replaces every text: key parts 3 and key2, and y. With key2 at 7 the pair collides, at 0
        // its second part is refused, and at 8 it is new.
        texts = {QStringLiteral("3"), key2, QStringLiteral("y")};
        const RecordSave::Result result = RecordSave(form, master()).SaveData(texts, false, m_now);
        QCOMPARE(result.messageNumber, message);
        QCOMPARE(result.ok(), message == 0);
        // Only an accepted save adds a row beside the existing one.
        QCOMPARE(value(QStringLiteral("select count(*) from D27")).toInt(), message == 0 ? 2 : 1);
    }

    // A required field that holds only blanks counts as empty. The save is refused with 1604, and
    // the message names the field by its trimmed caption. Focus goes to that field, and neither
    // the table nor UPD changes.
    void emptyRequiredFieldIsRefused()
    {
        RecordForm form;
        QStringList texts;
        QVERIFY(open(form, texts, QStringLiteral("D30"), Mode::New));
        texts[1] = QStringLiteral("  ");
        const RecordSave::Result result = RecordSave(form, master()).SaveData(texts, false, m_now);
        QCOMPARE(result.status, SaveOutcome::Status::Refused);
        QCOMPARE(result.messageNumber, 1604);
        QCOMPARE(result.title, textOf(2000));
        QCOMPARE(result.message, textOf(1604) + u'\n' + textOf(3209).arg(textOf(2000).trimmed()));
        QVERIFY(RecordSave::isRequiredInput(form.fields().at(1)));
        QCOMPARE(result.focusField, 1);
        QCOMPARE(value(QStringLiteral("select count(*) from D30")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = 'D30'")).toInt(), 0);
    }

    // The rate field is typed with two decimals and stored as whole hundredths. For example, 12.34
    // is stored as 1234, and 5 is stored as 500 and shown again as 5.00. An empty text stores 0.
    void hundredthsRoundTrip_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qlonglong>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two decimals") << "12.34" << 1234LL << "12.34";
        QTest::newRow("whole number") << "5" << 500LL << "5.00";
        QTest::newRow("empty") << "" << 0LL << "0.00";
    }
    void hundredthsRoundTrip()
    {
        QFETCH(QString, typed);
        QFETCH(qlonglong, stored);
        QFETCH(QString, shown);
        RecordForm form;
        QStringList texts;
        QVERIFY(open(form, texts, QStringLiteral("D12"), Mode::Edit, QStringLiteral("1")));
        const int rate = fieldIndex(form, QStringLiteral("F3"));
        QCOMPARE(form.fields()[rate].info.type, 32);
        QCOMPARE(texts[rate], QStringLiteral("7.00"));
        texts[rate] = typed;
        const RecordSave::Result result = RecordSave(form, master()).SaveData(texts, false, m_now);
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(value(QStringLiteral("select F3 from D12 where F0 = 1 and F1 = 1")).toLongLong(), stored);
        QCOMPARE(value(QStringLiteral("select \"Update\" from D12 where F0 = 1 and F1 = 1")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = 'D12'")).toInt(), -1);
        // A second form reads the row back, which shows how the stored hundredths are formatted
        // for display.
        RecordForm again;
        QVERIFY(open(again, texts, QStringLiteral("D12"), Mode::Edit, QStringLiteral("1")));
        QCOMPARE(texts[rate], shown);
    }

    // A new FIL record gets the next store number. The address is stored with leading zeros
    // dropped from each of its parts, and Update is 0.
    void newPrinterGetsNormalAddress()
    {
        RecordForm form;
        QStringList texts;
        QVERIFY(open(form, texts, QStringLiteral("FIL"), Mode::New));
        texts[1] = QStringLiteral("Theke");
        texts[2] = QStringLiteral("192.168.001.010");
        const RecordSave::Result result = RecordSave(form, master()).SaveData(texts, false, m_now);
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(texts[0], QStringLiteral("2"));
        QCOMPARE(value(QStringLiteral("select IPAddress from FIL where StoreNo = 2")).toString(),
                 QStringLiteral("192.168.1.10"));
        QCOMPARE(value(QStringLiteral("select \"Update\" from FIL where StoreNo = 2")).toInt(), 0);
        // Printers are not sent, so their flag stays down while it gets the date.
        QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = 'FIL'")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("select F3 from UPD where F1 = 'FIL'")).toString(),
                 QStringLiteral("2027-03-04"));
    }

    // A row changed by another connection after load is not overwritten by a plain save. That save
    // returns ChangedElsewhere with 3854, and a save with the second argument true then writes
    // over the change.
    void rowChangedElsewhereIsNotOverwritten()
    {
        RecordForm form;
        QStringList texts;
        QVERIFY(open(form, texts, QStringLiteral("D30"), Mode::Edit, QStringLiteral("1")));
        {
            // A second connection to the same file changes the row, including its change time. It
            // goes out of scope before the editor saves.
            DatabaseHandle other(QStringLiteral("editor-other"));
            other.setPath(m_master->path());
            QVERIFY(other.open());
            exec(other.db(),
                 QStringLiteral("update D30 set F2 = 'Elsewhere', ChangeTime = '11:00:00' where F1 = 1"));
        }
        texts[1] = QStringLiteral("Here");
        // One RecordSave serves all three saves, so the last one shows that its own earlier write
        // is not taken for a change elsewhere.
        RecordSave save(form, master());
        const RecordSave::Result refused = save.SaveData(texts, false, m_now);
        QCOMPARE(refused.status, SaveOutcome::Status::ChangedElsewhere);
        QCOMPARE(refused.messageNumber, 3854);
        QCOMPARE(value(QStringLiteral("select F2 from D30 where F1 = 1")).toString(),
                 QStringLiteral("Elsewhere"));
        QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = 'D30'")).toInt(), 0);

        const RecordSave::Result saved = save.SaveData(texts, true, m_now);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QCOMPARE(value(QStringLiteral("select F2 from D30 where F1 = 1")).toString(), QStringLiteral("Here"));
        QCOMPARE(value(QStringLiteral("select count(*) from D30")).toInt(), 1);
        QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = 'D30'")).toInt(), -1);

        // The editor's own save is no change from elsewhere.
        texts[1] = QStringLiteral("Again");
        // Five seconds later, so the stored change time differs from the previous save's.
        QVERIFY(save.SaveData(texts, false, m_now.addSecs(5)).ok());
        QCOMPARE(value(QStringLiteral("select F2 from D30 where F1 = 1")).toString(),
                 QStringLiteral("Again"));
    }

    // Every table the editor opens gets its form from the catalogue, and a
    // row saved without a change keeps the values it had.
    void everyCataloguedTableOpensAndSavesUnchanged_data()
    {
        QTest::addColumn<QString>("table");
        for (const char* table : {"D02", "D03", "D05", "D08", "D12", "D13", "D15", "D16", "D17", "D21", "D22",
                                  "D24", "D30", "D31", "D45", "D99", "FIL"})
            QTest::newRow(table) << QString::fromLatin1(table);
    }
    // For each table, a new form must have fields. If the table has a row, saving it unchanged in
    // edit mode must keep every stored value, with numbers compared as numbers and texts after
    // trimming.
    void everyCataloguedTableOpensAndSavesUnchanged()
    {
        QFETCH(QString, table);
        RecordForm fresh;
        QStringList defaults;
        QVERIFY(open(fresh, defaults, table, Mode::New));
        QVERIFY(!fresh.fields().isEmpty());

        const QStringList columns = Sql::columnNames(master(), table);
        DbError error;
        QSqlQuery first =
            Sql::select(master(), QStringLiteral("select * from %1 limit 1").arg(Sql::quoteIdentifier(table)),
                        {}, &error);
        QVERIFY2(!error.isError(), qPrintable(error.description));
        if (!first.next())
            return; // no row to edit in a new installation
        const QSqlRecord before = first.record();
        // FIL is keyed on StoreNo and the rest on F1. D16 also needs its F2 value as the second
        // key part.
        const QString keyColumn =
            table == QLatin1String("FIL") ? QStringLiteral("StoreNo") : QStringLiteral("F1");
        const QString key2 =
            table == QLatin1String("D16") ? before.value(QStringLiteral("F2")).toString() : QString();
        // Ends the read query before the form loads and saves the same table.
        first = QSqlQuery();
        RecordForm form;
        QStringList texts;
        QVERIFY(open(form, texts, table, Mode::Edit, before.value(keyColumn).toString(), key2));
        const RecordSave::Result result = RecordSave(form, master()).SaveData(texts, false, m_now);
        QVERIFY2(result.ok(), qPrintable(result.message));
        // The row is found again by the rowid the form holds, so this check does not depend on the
        // table's key columns.
        QSqlQuery again = Sql::select(
            master(), QStringLiteral("select * from %1 where rowid = ?").arg(Sql::quoteIdentifier(table)),
            {form.rowId()});
        QVERIFY(again.next());
        for (const RecordField& field : form.fields()) {
            if (field.info.type == 28 || field.info.type == 6)
                continue; // shown only, or stored with its closing blank
            const QVariant was = before.value(field.column);
            const QVariant now = again.record().value(field.column);
            bool numeric = false;
            // A value that parses as a number is compared numerically, so a stored 7 read back as
            // 7.0 still counts as unchanged.
            const double wasNumber = was.toString().toDouble(&numeric);
            if (numeric)
                QCOMPARE(now.toDouble(), wasNumber);
            else
                QCOMPARE(now.toString().trimmed(), was.toString().trimmed());
        }
    }

    // A label field saved in the editor marks its format for "send changed
    // label formats", as the label designer does.
    void savedLabelFieldMarksItsFormat()
    {
        // Clears every D14 flag and sets an old change date, so only the format this save marks
        // shows up afterwards.
        exec(master(), QStringLiteral("update D14 set \"Update\" = 0, ChangeDate = '2026-01-01'"));
        // The lowest D16 format above 20, with its lowest field, gives the two key parts of the
        // row to edit.
        const QVariant format = value(QStringLiteral("select min(F1) from D16 where F1 > 20"));
        QVERIFY(!format.isNull());
        const QString field =
            value(QStringLiteral("select min(F2) from D16 where F1 = ?"), {format}).toString();
        RecordForm form;
        QStringList texts;
        QVERIFY(open(form, texts, QStringLiteral("D16"), Mode::Edit, format.toString(), field));
        const RecordSave::Result result = RecordSave(form, master()).SaveData(texts, false, m_now);
        QVERIFY2(result.ok(), qPrintable(result.message));
        // group_concat over the flagged rows must equal this one format, which proves no other D14
        // row was marked.
        QCOMPARE(value(QStringLiteral("select group_concat(F1) from D14 where \"Update\" = 1")).toString(),
                 format.toString());
        QCOMPARE(value(QStringLiteral("select ChangeDate from D14 where F1 = ?"), {format}).toString(),
                 QStringLiteral("2027-03-04"));
        QCOMPARE(value(QStringLiteral("select F2 from UPD where F1 = 'D14'")).toInt(), -1);
    }

    // Per table, the refresh the console gets after a save: reload a search in a text box, reload
    // a grid column, or nothing at all.
    void consoleRefreshByTable_data()
    {
        using Kind = RecordSave::ConsoleRefresh::Kind;
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("textBox");
        QTest::addColumn<int>("column");
        QTest::newRow("articles by name") << "D05" << int(Kind::ShowSearch) << 2 << 1;
        QTest::newRow("customers by name") << "D08" << int(Kind::ShowSearch) << 2 << 1;
        QTest::newRow("recipes by number") << "D30" << int(Kind::LoadGrid) << 1 << 0;
        QTest::newRow("printers by number") << "FIL" << int(Kind::LoadGrid) << 1 << 0;
        QTest::newRow("label fields stay") << "D16" << int(Kind::None) << 0 << 0;
    }
    void consoleRefreshByTable()
    {
        QFETCH(QString, table);
        QFETCH(int, kind);
        QFETCH(int, textBox);
        QFETCH(int, column);
        const RecordSave::ConsoleRefresh refresh = RecordSave::consoleRefresh(table);
        QCOMPARE(int(refresh.kind), kind);
        QCOMPARE(refresh.textBox, textBox);
        QCOMPARE(refresh.gridColumn, column);
    }

    // updateValue gives 1 for tables whose rows are sent and 0 for the rest.
    void updateValueByTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("expected");
        QTest::newRow("recipes are sent") << "D30" << 1;
        QTest::newRow("articles are sent") << "D05" << 1;
        QTest::newRow("customers") << "D08" << 0;
        QTest::newRow("printers") << "FIL" << 0;
        QTest::newRow("lists of texts") << "D93" << 0;
    }
    void updateValueByTable()
    {
        QFETCH(QString, table);
        QFETCH(int, expected);
        QCOMPARE(RecordSave::updateValue(table), expected);
    }
};

RUVO_TEST_MAIN(TestRecordEditor)
#include "tst_recordeditor.moc"
