/*
 * Tests the keyboard designer. KeyboardGeometry turns a keyboard type into key places and an area
 * size. KeyboardPayload parses drag texts into assignments. KeyboardFace and KeyboardSheet show
 * them. KeyboardDocument loads a keyboard from the master and system databases, edits keys through
 * an undo stack and saves back to D01, D91, D05 and UPD. init builds both databases anew from the
 * installation data for each test. It also clears the UPD marks and the Update flags, so that any
 * mark found afterwards was set by the save under test. snapshot lets refused or failed saves be
 * shown to leave every row as it was.
 */
#include "TestMain.h"
#include "base/BuiltInTexts.h"
#include "designers/KeyboardDocument.h"
#include "designers/KeyboardFace.h"
#include "designers/KeyboardGeometry.h"
#include "designers/KeyboardPayload.h"
#include "designers/KeyboardSheet.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/Sql.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace ruvo;

namespace {

// Documents get their message texts from the shipped built-in texts, looked up by number.
QString textOf(int number)
{
    return BuiltInTexts::shipped().value(number);
}

using Kind = KeyboardAssignment::Kind;
constexpr SaveOutcome::Status Saved = SaveOutcome::Status::Saved;

// Article numbers in list order, for comparing availableArticles with an expected list.
QList<qint64> numbers(const QList<KeyboardArticle>& articles)
{
    QList<qint64> list;
    for (const KeyboardArticle& article : articles)
        list << article.number;
    return list;
}

} // namespace

class TestKeyboardDocument : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseHandle> m_master;
    std::unique_ptr<DatabaseHandle> m_system;
    // A fixed moment handed to every save, so stored change dates and times can be compared
    // exactly (2027-03-04, 10:11:12).
    const QDateTime m_now{QDate(2027, 3, 4), QTime(10, 11, 12)};

    QSqlDatabase master() const { return m_master->db(); }
    QSqlDatabase system() const { return m_system->db(); }

    // QVERIFY2 here returns only from this helper: a failed statement marks the test failed, but
    // the calling test carries on.
    void exec(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {})
    {
        DbError error;
        QVERIFY2(Sql::exec(db, sql, params, &error), qPrintable(error.description + u' ' + sql));
    }

    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        return Sql::scalar(master(), sql, params);
    }

    // Every row of the tables a save writes, as text, to see that nothing moved.
    QStringList snapshot()
    {
        // Each row is prefixed with its table name and read in rowid order, so any changed, added
        // or removed row in D01, D05, D91 or UPD changes the list.
        QStringList rows;
        for (const char* table : {"D01", "D05", "D91", "UPD"}) {
            QSqlQuery query =
                Sql::select(master(), QStringLiteral("select * from %1 order by rowid").arg(table));
            while (query.next()) {
                QStringList cells{QLatin1String(table)};
                for (int i = 0; i < query.record().count(); ++i)
                    cells << query.value(i).toString();
                rows << cells.join(u'|');
            }
        }
        return rows;
    }

    // The document is returned even when loading fails; the error only goes to the log, and
    // callers check isLoaded or the assignments.
    std::unique_ptr<KeyboardDocument> open(int number)
    {
        auto document = std::make_unique<KeyboardDocument>(master(), system(), MessageText(textOf));
        QString error;
        if (!document->LoadKeyboard(number, error))
            qWarning() << error;
        return document;
    }

private Q_SLOTS:
    void init()
    {
        // Fixed connection names; cleanup resets both handles before the next init opens the same
        // names again.
        m_master = std::make_unique<DatabaseHandle>(QStringLiteral("keyboard-master"));
        m_system = std::make_unique<DatabaseHandle>(QStringLiteral("keyboard-system"));
        m_master->setPath(m_dir.filePath(QStringLiteral("ruvodat.db")));
        m_system->setPath(m_dir.filePath(QStringLiteral("ruvosys.db")));
        QString error;
        QVERIFY2(InstallationData::createDatabase(
                     *m_master, {QStringLiteral("master"), QStringLiteral("sample")}, error),
                 qPrintable(error));
        QVERIFY2(InstallationData::createDatabase(*m_system, {QStringLiteral("system")}, error),
                 qPrintable(error));
        // After this, any nonzero UPD F2 or Update flag can only come from the code under test.
        exec(master(), QStringLiteral("update UPD set F2 = 0, F3 = null"));
        exec(master(), QStringLiteral("update D01 set \"Update\" = 0"));
        exec(master(), QStringLiteral("update D05 set \"Update\" = 0"));
    }
    void cleanup()
    {
        m_master.reset();
        m_system.reset();
    }

    void keyAreaAndPlaces_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("layouts");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QStringList>("places"); // key@row.position

        // One layout per row, holding comma-separated key numbers by position; an empty entry
        // leaves that position free, so key 4 sits at position 4.
        QTest::newRow("gap") << 4 << 8 << QStringList{"1,2,,4"} << QSize(6780, 2140)
                             << QStringList{"1@1.1", "2@1.2", "4@1.4"};
        QTest::newRow("rows") << 2 << 3 << QStringList{"1,2,3", ",5"} << QSize(2730, 1220)
                              << QStringList{"1@1.1", "2@1.2", "3@1.3", "5@2.2"};
        // Beyond the columns, no number or a number already placed: no key.
        QTest::newRow("damaged") << 1 << 3 << QStringList{"7,x,7,8"} << QSize(2730, 760)
                                 << QStringList{"7@1.1"};
        // A row with no layout string gets no keys.
        QTest::newRow("missing row layout")
            << 2 << 2 << QStringList{"1"} << QSize(1920, 1220) << QStringList{"1@1.1"};
    }
    void keyAreaAndPlaces()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QStringList, layouts);
        KeyboardType type;
        type.rows = rows;
        type.columns = columns;
        type.rowLayouts = layouts;
        // The area is 810 twips per column and 460 per row, plus 300. For example, 4 rows of 8
        // columns give 810*8+300 = 6780 by 460*4+300 = 2140.
        QTEST(KeyboardGeometry::areaSize(rows, columns), "area");
        QStringList places;
        for (const KeyPlace& place : KeyboardGeometry::places(type)) {
            places << QStringLiteral("%1@%2.%3").arg(place.key).arg(place.row).arg(place.position);
            // A key at row r and position p lies at (810p-710, 460r-360), sized 800 by 450. Key 5
            // of the "rows" case, at 2.2, gets (910, 560), and the first place starts at (100,
            // 100).
            QCOMPARE(place.twips, QRect(810 * place.position - 710, 460 * place.row - 360, 800, 450));
        }
        QTEST(places, "places");
    }

    void payloads_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<int>("kind");

        // An article payload is "P;96;" plus a six-digit number and a name; its assignment string
        // reads "code;name;article".
        QTest::newRow("article") << "P;96;000101;Roggenmischbrot" << true << "96;Roggenmischbrot;101"
                                 << int(Kind::Article);
        // Everything after the number is the name, so a name may itself hold ';'.
        QTest::newRow("article name with ;")
            << "P;96;000007;Brot; hell" << true << "96;Brot; hell;7" << int(Kind::Article);
        // A function payload has five parts; its assignment keeps the code and the text, and its
        // article field stays empty.
        QTest::newRow("function") << "F;12;0;0;Zwischensumme" << true << "12;Zwischensumme;"
                                  << int(Kind::Function);
        QTest::newRow("menu") << "M;60;4;Bediener" << true << "60;Bediener;4" << int(Kind::Menu);
        // The rows below give one reason each for refusing a payload: an unknown kind, too few
        // parts, a code other than 96, a number that is not six plain digits or is zero, a name of
        // 31 characters or with control characters, and a bad function code or menu number.
        QTest::newRow("other kind") << "X;96;000101;Brot" << false << "" << 0;
        QTest::newRow("plain text") << "Roggenmischbrot" << false << "" << 0;
        QTest::newRow("empty") << "" << false << "" << 0;
        QTest::newRow("article parts") << "P;96;000101" << false << "" << 0;
        QTest::newRow("article code") << "P;97;000101;Brot" << false << "" << 0;
        QTest::newRow("article letters") << "P;96;00010A;Brot" << false << "" << 0;
        QTest::newRow("article seven digits") << "P;96;1000101;Brot" << false << "" << 0;
        QTest::newRow("article zero") << "P;96;000000;Brot" << false << "" << 0;
        QTest::newRow("article sign") << "P;96;-00101;Brot" << false << "" << 0;
        QTest::newRow("name too long") << "P;96;000101;" + QString(31, u'x') << false << "" << 0;
        QTest::newRow("control character") << "P;96;000101;Brot\r\n" << false << "" << 0;
        QTest::newRow("function parts") << "F;12;0;Zwischensumme" << false << "" << 0;
        QTest::newRow("function code") << "F;1234;0;0;Text" << false << "" << 0;
        QTest::newRow("menu number") << "M;60;vier;Bediener" << false << "" << 0;
    }
    void payloads()
    {
        QFETCH(QString, payload);
        QFETCH(bool, accepted);
        const std::optional<KeyboardAssignment> parsed = KeyboardPayload::parse(payload);
        // A refused payload yields no value at all, so nothing can be assigned from it.
        QCOMPARE(parsed.has_value(), accepted);
        if (!parsed)
            return;
        QTEST(parsed->toString(), "assignment");
        QTEST(int(parsed->kind), "kind");
    }

    void articlePayloadRoundTrip()
    {
        // article zero-pads the number to six digits, the same form that parse accepts.
        QCOMPARE(KeyboardPayload::article(101, QStringLiteral("Roggenmischbrot")),
                 QStringLiteral("P;96;000101;Roggenmischbrot"));
        QCOMPARE(KeyboardPayload::parse(KeyboardPayload::article(404, QStringLiteral("Speisekartoffeln")))
                     ->article(),
                 404);
    }

    void faces_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("face"); // line 1, line 2, tool tip
        QTest::addColumn<QColor>("colour");

        // The face takes key 5. Level 1 shows the key number and level 2 adds 30 (35), while an
        // empty level 3 shows 5 again. Articles are light green, functions light red, menus yellow
        // and empty keys white.
        QTest::newRow("article level 1")
            << "P;96;000101;Brot" << 1 << QStringList{"000101", "5", "Brot"} << QColor(128, 255, 128);
        QTest::newRow("article level 2")
            << "P;96;000101;Brot" << 2 << QStringList{"000101", "35", "Brot"} << QColor(128, 255, 128);
        QTest::newRow("empty level 2") << "" << 2 << QStringList{"", "35", ""} << QColor(Qt::white);
        QTest::newRow("empty level 3") << "" << 3 << QStringList{"", "5", ""} << QColor(Qt::white);
        QTest::newRow("function") << "F;12;0;0;Summe" << 1 << QStringList{"12", "Summe", "Summe"}
                                  << QColor(255, 192, 192);
        QTest::newRow("menu") << "M;60;4;Bediener" << 1 << QStringList{"4", "", "Bediener"}
                              << QColor(255, 255, 128);
    }
    void faces()
    {
        QFETCH(QString, payload);
        QFETCH(int, level);
        const KeyboardAssignment assignment = KeyboardPayload::parse(payload).value_or(KeyboardAssignment());
        const KeyboardFace face = KeyboardFace::of(assignment, 5, level);
        QTEST((QStringList{face.line1, face.line2, face.toolTip}), "face");
        QTEST(face.colour, "colour");
    }

    void loadsTheSampleKeyboard()
    {
        // Sample keyboard 1 has 3 rows of 10 columns, hence an area of 300+810*10 by 300+460*3.
        auto document = open(1);
        QVERIFY(document->isLoaded());
        QCOMPARE(document->name(), QStringLiteral("Bedientheke"));
        QCOMPARE(document->type().layers, 2);
        QCOMPARE(document->places().size(), 30);
        QCOMPARE(document->areaSize(), QSize(300 + 8100, 300 + 1380));
        // assignment takes the key first and the level second.
        QCOMPARE(document->assignment(1, 1).toString(), QStringLiteral("1;Roggenmischbrot;101"));
        QCOMPARE(document->assignment(1, 2).toString(), QStringLiteral("1;Camembert;304"));
        // An empty key reports article 0.
        QCOMPARE(document->assignment(3, 2).article(), 0);
        // Keys 31 and 32 have rows but no place on this overlay.
        QVERIFY(document->hasKey(32));
        // On a key of either level, or blocked (405): not offered.
        QCOMPARE(numbers(document->availableArticles()),
                 (QList<qint64>{404, 501, 502, 503, 504, 505, 601, 602}));
        // Loading is no change.
        QVERIFY(!document->isChanged());
    }

    void missingKeyboardOrTypeIsNamed()
    {
        // The errors are German built-in texts with the keyboard number and the type number filled
        // in.
        KeyboardDocument document(master(), system(), MessageText(textOf));
        QString error;
        QVERIFY(!document.LoadKeyboard(9, error));
        QCOMPARE(error, QStringLiteral("Die Tastatur 9 ist nicht vorhanden."));
        // Keyboard 1 now points to a type 77 that the system database does not hold.
        exec(master(), QStringLiteral("update D91 set F2 = 77 where F1 = 1"));
        QVERIFY(!document.LoadKeyboard(1, error));
        QCOMPARE(error, QStringLiteral("Der Tastaturtyp 77 der Tastatur 1 ist nicht vorhanden."));
        // After a failed load the document counts as not loaded.
        QVERIFY(!document.isLoaded());
    }

    void clearingReturnsTheArticleAndUndoes()
    {
        auto document = open(1);
        // keyChanged carries the key and the level that changed.
        QSignalSpy keys(document.get(), &KeyboardDocument::keyChanged);
        // Clearlabel3 returns true only when it actually cleared something.
        QVERIFY(document->Clearlabel3(20, 1));
        QVERIFY(document->assignment(20, 1).isEmpty());
        // The cleared article 403 is offered again.
        QVERIFY(numbers(document->availableArticles()).contains(403));
        QVERIFY(document->isChanged());
        QCOMPARE(keys.takeFirst(), (QVariantList{20, 1}));
        // An empty key has nothing more to clear.
        QVERIFY(!document->Clearlabel3(20, 1));

        // Undoing the only step brings back the article and the unchanged state; redo clears the
        // key again.
        document->undoStack()->undo();
        QCOMPARE(document->assignment(20, 1).toString(), QStringLiteral("20;Strauchtomaten;403"));
        QVERIFY(!numbers(document->availableArticles()).contains(403));
        QVERIFY(!document->isChanged());
        document->undoStack()->redo();
        QVERIFY(document->assignment(20, 1).isEmpty());
    }

    void dropAssignsAndUndoes()
    {
        auto document = open(1);
        QVERIFY(document->drop(21, 2, KeyboardPayload::article(404, QStringLiteral("Speisekartoffeln"))));
        QCOMPARE(document->assignment(21, 2).toString(), QStringLiteral("96;Speisekartoffeln;404"));
        QVERIFY(!numbers(document->availableArticles()).contains(404));
        // The same again changes nothing and adds no step.
        QVERIFY(!document->drop(21, 2, KeyboardPayload::article(404, QStringLiteral("Speisekartoffeln"))));
        QCOMPARE(document->undoStack()->count(), 1);
        document->undoStack()->undo();
        // An empty key's string shows the key number, an empty name and article 0.
        QCOMPARE(document->assignment(21, 2).toString(), QStringLiteral("21;;0"));
        QVERIFY(numbers(document->availableArticles()).contains(404));
    }

    void badPayloadsAndLockedKeysChangeNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("payload");

        // Each row gives a drop that must fail: a bad payload, the locked key 255 on either level,
        // a key that does not exist, and level 6.
        QTest::newRow("malformed") << 21 << 1 << "P;96;ABC;Brot";
        QTest::newRow("other kind") << 21 << 1 << "Q;1;2;3";
        QTest::newRow("locked level 1") << 255 << 1 << "P;96;000404;Speisekartoffeln";
        QTest::newRow("locked level 2") << 255 << 2 << "P;96;000404;Speisekartoffeln";
        QTest::newRow("no such key") << 77 << 1 << "P;96;000404;Speisekartoffeln";
        QTest::newRow("no such level") << 21 << 6 << "P;96;000404;Speisekartoffeln";
    }
    void badPayloadsAndLockedKeysChangeNothing()
    {
        QFETCH(int, key);
        QFETCH(int, level);
        QFETCH(QString, payload);
        // Key 10 becomes the printer's key 255 (with article 204 on it).
        exec(system(), QStringLiteral("update keyboard set F4 = '1,2,3,4,5,6,7,8,9,255' where F0 = 1"));
        exec(master(), QStringLiteral("update D01 set Key = 255 where F1 = 1 and Key = 10"));
        auto document = open(1);
        QVERIFY(document->assignment(255, 1).isLocked());
        const KeyboardAssignment before = document->assignment(key, level);
        // Clearing must fail as well, whether the key is locked, missing or, in the malformed and
        // other-kind rows, plain.
        QVERIFY(!document->drop(key, level, payload));
        QVERIFY(!document->Clearlabel3(key, level));
        QCOMPARE(document->assignment(key, level), before);
        // An undo stack with no steps shows that no failed call pushed anything.
        QCOMPARE(document->undoStack()->count(), 0);
        // Article 204 stays on the locked key, so it is not offered either.
        QVERIFY(!numbers(document->availableArticles()).contains(204));
    }

    void functionKeyLocksWhenItsCodeIs255()
    {
        auto document = open(1);
        // A function with code 255 locks its key: afterwards it can be neither cleared nor dropped
        // onto.
        QVERIFY(document->drop(21, 1, QStringLiteral("F;255;0;0;Drucker")));
        QCOMPARE(document->assignment(21, 1).kind, Kind::Function);
        QVERIFY(!document->Clearlabel3(21, 1));
        QVERIFY(!document->drop(21, 1, KeyboardPayload::article(404, QStringLiteral("Speisekartoffeln"))));
        // The step that locked it can still be taken back.
        document->undoStack()->undo();
        QVERIFY(document->drop(21, 1, KeyboardPayload::article(404, QStringLiteral("Speisekartoffeln"))));
        QVERIFY(document->Clearlabel3(21, 1));
    }

    void keyWithoutRowKeepsOnlyUnstoredLevels()
    {
        // Keyboard 1 loses its row for key 30. Drops on levels 1 and 2 are then refused, while
        // level 3 still takes one.
        exec(master(), QStringLiteral("delete from D01 where F1 = 1 and Key = 30"));
        auto document = open(1);
        const QString payload = KeyboardPayload::article(404, QStringLiteral("Speisekartoffeln"));
        QVERIFY(!document->drop(30, 1, payload));
        QVERIFY(!document->drop(30, 2, payload));
        QVERIFY(document->drop(30, 3, payload));
    }

    void renameIsOneStepPerRun()
    {
        auto document = open(1);
        // Renames in a row merge into a single undo step, and undoing it restores the loaded name
        // and the unchanged state.
        document->rename(QStringLiteral("B"));
        document->rename(QStringLiteral("Ba"));
        document->rename(QStringLiteral("Bar"));
        QCOMPARE(document->undoStack()->count(), 1);
        QVERIFY(document->isChanged());
        document->undoStack()->undo();
        QCOMPARE(document->name(), QStringLiteral("Bedientheke"));
        QVERIFY(!document->isChanged());
    }

    void saveStoresKeysNameAndArticleKeys()
    {
        auto document = open(1);
        // Article 105 leaves level 1 of key 5 and goes onto level 2 of the same key.
        QVERIFY(document->Clearlabel3(5, 1)); // 105 leaves key 5
        QVERIFY(document->drop(5, 2, KeyboardPayload::article(105, QStringLiteral("Kuchen")))); // level 2: 35
        QVERIFY(document->drop(21, 1, KeyboardPayload::article(404, QStringLiteral("Kartoffeln"))));
        QVERIFY(document->drop(22, 1, QStringLiteral("M;60;4;Bediener")));
        QVERIFY(document->drop(23, 1, QStringLiteral("F;12;0;0;Summe")));
        document->rename(QStringLiteral("Theke"));
        QString error;
        // The second argument of SaveData is false, so a save made elsewhere would stop this one
        // (see saveNoticesAnotherWorkstation).
        QVERIFY2(document->SaveData(error, false, m_now).status == Saved, qPrintable(error));
        QVERIFY(!document->isChanged());

        // Reads the given columns of keyboard 1's row for one key, joined with '|'.
        const auto key = [this](int number, const char* columns) {
            QSqlQuery row = Sql::select(
                master(),
                QStringLiteral("select %1 from D01 where F1 = 1 and Key = ?").arg(QLatin1String(columns)),
                {number});
            row.next();
            QStringList cells;
            for (int i = 0; i < row.record().count(); ++i)
                cells << row.value(i).toString();
            return cells.join(u'|');
        };
        // Level 1 sits in Parameter and Text1 and level 2 in P2 and Text2. The cleared level 1 is
        // stored as 0 with no text.
        QCOMPARE(key(5, "Parameter, Text1, P2, Text2, \"Update\""), QStringLiteral("0||105|Kuchen|1"));
        QCOMPARE(key(21, "Parameter, Text1"), QStringLiteral("404|Kartoffeln"));
        // A menu's and a function's numbers are no articles: only their texts are kept.
        QCOMPARE(key(22, "Parameter, Text1"), QStringLiteral("0|Bediener"));
        QCOMPARE(key(23, "Parameter, Text1"), QStringLiteral("0|Summe"));
        // The save stamps every row of keyboard 1, not only the edited ones. The count below
        // checks that no row lacks the Update flag.
        QCOMPARE(key(1, "\"Update\", ChangeDate, ChangeTime, ChangeUser"),
                 QStringLiteral("1|2027-03-04|10:11:12|RUVO"));
        QCOMPARE(value("select count(*) from D01 where F1 = 1 and \"Update\" <> 1").toInt(), 0);

        // The D91 row takes the new name, the Update flag and the save's date.
        QCOMPARE(
            value("select F3 || '|' || \"Update\" || '|' || ChangeDate from D91 where F1 = 1").toString(),
            QStringLiteral("Theke|1|2027-03-04"));
        // An article's F6 is the key it sits on, plus 30 on level 2. So 105 on key 5, level 2,
        // gives 35. 404 on key 21 gives 21, 304 on level 2 of key 1 gives 31, and 101 on key 1
        // gives 1.
        QCOMPARE(value("select F6 from D05 where F1 = 105").toInt(), 35);
        QCOMPARE(value("select F6 from D05 where F1 = 404").toInt(), 21);
        QCOMPARE(value("select F6 from D05 where F1 = 304").toInt(), 31);
        QCOMPARE(value("select F6 from D05 where F1 = 101").toInt(), 1);
        // 404 got a new key, so it is marked for sending.
        QCOMPARE(value("select \"Update\" from D05 where F1 = 404").toInt(), 1);
        // The UPD row of D91 gets F2 = -1 and the save's date in F3.
        QCOMPARE(value("select F2 || '|' || F3 from UPD where F1 = 'D91'").toString(),
                 QStringLiteral("-1|2027-03-04"));

        // What was saved is what opens again.
        auto again = open(1);
        // A fresh document reads back what was saved.
        QCOMPARE(again->assignment(5, 2).article(), 105);
        QCOMPARE(again->name(), QStringLiteral("Theke"));
        QVERIFY(!numbers(again->availableArticles()).contains(105));
        QVERIFY(!numbers(again->availableArticles()).contains(404));
    }

    void saveNoticesAnotherWorkstation()
    {
        // Two documents on the same keyboard act as two workstations.
        auto mine = open(1);
        auto theirs = open(1);
        QString error;
        QVERIFY(theirs->Clearlabel3(1, 1));
        QVERIFY2(theirs->SaveData(error, false, m_now).status == Saved, qPrintable(error));
        // Their own next save is no conflict.
        QVERIFY(theirs->Clearlabel3(2, 1));
        QVERIFY2(theirs->SaveData(error, false, m_now.addSecs(1)).status == Saved, qPrintable(error));

        QVERIFY(mine->Clearlabel3(3, 1));
        const QStringList before = snapshot();
        // mine was opened before theirs saved, so an unforced save stops with ChangedElsewhere and
        // puts the question into error. It writes nothing, and the document stays changed.
        QCOMPARE(mine->SaveData(error, false, m_now.addSecs(2)).status,
                 SaveOutcome::Status::ChangedElsewhere);
        QCOMPARE(error,
                 QStringLiteral("Die Tastatur wurde an einem anderen Platz gespeichert, seit sie geöffnet "
                                "wurde. Trotzdem speichern?"));
        QCOMPARE(snapshot(), before);
        QVERIFY(mine->isChanged());
        // Forcing the save writes this document's whole keyboard: key 1 gets 101 back because this
        // document still shows it, and key 3 becomes 0.
        QVERIFY2(mine->SaveData(error, true, m_now.addSecs(2)).status == Saved, qPrintable(error));
        // Overwritten: their cleared keys come back as this one shows them.
        QCOMPARE(value("select Parameter from D01 where F1 = 1 and Key = 1").toInt(), 101);
        QCOMPARE(value("select Parameter from D01 where F1 = 1 and Key = 3").toInt(), 0);
    }

    void aSaveElsewhereRightAfterOursIsNoticed()
    {
        auto mine = open(1);
        auto theirs = open(1);
        QString error;
        QVERIFY(theirs->Clearlabel3(1, 1));
        // The other workstation's save lands the moment ours is committed.
        bool saved = false;
        // The committed signal runs theirs' forced save right after ours is committed, so the
        // other save lands between two saves of ours.
        connect(mine.get(), &DesignerDocument::committed, this,
                [&] { saved = theirs->SaveData(error, true, m_now.addSecs(1)).ok(); });
        QVERIFY(mine->Clearlabel3(3, 1));
        QVERIFY2(mine->SaveData(error, false, m_now).ok(), qPrintable(error));
        QVERIFY2(saved, qPrintable(error));
        // Disconnecting keeps the next save of mine from triggering theirs again.
        mine->disconnect(this);

        QVERIFY(mine->Clearlabel3(4, 1));
        const QStringList before = snapshot();
        // The save elsewhere, made after our commit, must still be noticed, and the refused save
        // must leave every row alone.
        QCOMPARE(mine->SaveData(error, false, m_now.addSecs(2)).status,
                 SaveOutcome::Status::ChangedElsewhere);
        QCOMPARE(snapshot(), before);
    }

    void anotherKeyboardSetsArticleKeysFromKeyboardOne()
    {
        // Sets a value for 404 that keyboard 1 does not give it, to see whether saving keyboard 2
        // touches it.
        exec(master(), QStringLiteral("update D05 set F6 = 99 where F1 = 404"));
        auto document = std::make_unique<KeyboardDocument>(master(), system(), MessageText(textOf));
        QString error;
        // SaveNewKeyboard takes the number, the keyboard type and the name, and leaves the
        // document loaded on the new keyboard.
        QVERIFY2(document->SaveNewKeyboard(2, 1, QStringLiteral("Kasse"), error, m_now), qPrintable(error));
        QCOMPARE(document->number(), 2);
        QVERIFY(document->drop(1, 1, KeyboardPayload::article(404, QStringLiteral("Kartoffeln"))));
        QVERIFY2(document->SaveData(error, false, m_now).status == Saved, qPrintable(error));
        QCOMPARE(value("select Parameter from D01 where F1 = 2 and Key = 1").toInt(), 404);
        // Only keyboard 1 gives the articles their keys.
        QCOMPARE(value("select F6 from D05 where F1 = 404").toInt(), 0);
        QCOMPARE(value("select F6 from D05 where F1 = 101").toInt(), 1);
        QCOMPARE(value("select F6 from D05 where F1 = 305").toInt(), 32);
    }

    void newKeyboardFollowsTheHighestNumber()
    {
        // Keyboards 3 to 7 with F0 = 0 make 7 the highest.
        for (int number = 3; number <= 7; ++number)
            exec(master(), QStringLiteral("insert into D91 (F0, F1, F2, F3) values (0, ?, 1, 'x')"),
                 {number});
        // A keyboard of another kind (F0 not 0) does not count.
        exec(master(), QStringLiteral("insert into D91 (F0, F1, F2, F3) values (1, 40, 1, 'x')"));
        DbError dbError;
        // The next number is the highest keyboard number with F0 = 0 plus one: 7 + 1 = 8, ignoring
        // number 40.
        QCOMPARE(KeyboardDocument::nextKeyboardNumber(master(), dbError), 8);

        KeyboardDocument document(master(), system(), MessageText(textOf));
        QString error;
        QVERIFY2(document.SaveNewKeyboard(8, 3, QStringLiteral("Kompakt"), error, m_now), qPrintable(error));
        QCOMPARE(document.number(), 8);
        // Type 3 gives 15 places.
        QCOMPARE(document.places().size(), 15);
        // The new keys show nothing to clear.
        QVERIFY(!document.Clearlabel3(1, 1));
        // The new keyboard gets one D01 row for each DefD01 row of type 3.
        QCOMPARE(value("select count(*) from D01 where F1 = 8").toInt(),
                 Sql::scalar(system(), QStringLiteral("select count(*) from DefD01 where F0 = 3")).toInt());
        QCOMPARE(value("select F0 || '|' || F2 || '|' || F3 || '|' || ChangeDate || '|' || ChangeUser "
                       "from D91 where F1 = 8")
                     .toString(),
                 QStringLiteral("0|3|Kompakt|2027-03-04|RUVO"));
        // A new key row has zeros and an empty Text3, and takes its ChangeTime from m_now.
        QCOMPARE(
            value("select Key || '|' || Parameter || '|' || Text1 || '|' || P2 || '|' || Text2 || '|' || "
                  "Text3 || '|' || P3 || '|' || P6 || '|' || ChangeTime from D01 where F1 = 8 and Key = 2")
                .toString(),
            QStringLiteral("2|0|0|0|0||0|0|10:11:12"));
        QVERIFY(!document.isChanged());
    }

    void newKeyboardTakesAFreeNumber()
    {
        // Another workstation created keyboard 2 after this one showed 2.
        exec(master(), QStringLiteral("insert into D91 (F0, F1, F2, F3) values (0, 2, 1, 'x')"));
        KeyboardDocument document(master(), system(), MessageText(textOf));
        QString error;
        // Number 2 is taken by then, so the keyboard is created as 3, and the existing row for 2
        // is left as the only one.
        QVERIFY2(document.SaveNewKeyboard(2, 1, QStringLiteral("Neu"), error, m_now), qPrintable(error));
        QCOMPARE(document.number(), 3);
        QCOMPARE(value("select count(*) from D91 where F1 = 2").toInt(), 1);
    }

    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<QString>("table");
        // Each row makes one table abort its updates and inserts. Even when only UPD refuses,
        // every write of the save must be undone.
        QTest::newRow("last step") << "UPD";
        QTest::newRow("articles") << "D05";
        QTest::newRow("keyboard row") << "D91";
    }
    void failedSaveChangesNothing()
    {
        QFETCH(QString, table);
        auto document = open(1);
        QVERIFY(document->Clearlabel3(1, 1));
        QVERIFY(document->drop(21, 1, KeyboardPayload::article(404, QStringLiteral("Kartoffeln"))));
        document->rename(QStringLiteral("Theke"));
        exec(master(), QStringLiteral("create trigger fail before update on %1 begin "
                                      "select raise(abort, 'disk full'); end")
                           .arg(table));
        exec(master(), QStringLiteral("create trigger failInsert before insert on %1 begin "
                                      "select raise(abort, 'disk full'); end")
                           .arg(table));
        const QStringList before = snapshot();
        QString error;
        // The failed save reports Failed, carries the database message in error and leaves every
        // row as it was. The document keeps its changes, so the same save can be tried again.
        QCOMPARE(document->SaveData(error, false, m_now).status, SaveOutcome::Status::Failed);
        QVERIFY2(error.contains(QStringLiteral("disk full")), qPrintable(error));
        QCOMPARE(snapshot(), before);
        QVERIFY(document->isChanged());
        // Once the cause is gone the same save goes through.
        exec(master(), QStringLiteral("drop trigger fail"));
        exec(master(), QStringLiteral("drop trigger failInsert"));
        QVERIFY2(document->SaveData(error, false, m_now).status == Saved, qPrintable(error));
        QCOMPARE(value("select Parameter from D01 where F1 = 1 and Key = 21").toInt(), 404);
    }

    void failedNewKeyboardLeavesNoRows()
    {
        // Only the insert for key 20 fails, after other key rows may already have been inserted.
        // Afterwards neither a D91 row nor any D01 row of keyboard 2 may remain.
        exec(master(), QStringLiteral("create trigger fail before insert on D01 when new.Key = 20 begin "
                                      "select raise(abort, 'disk full'); end"));
        KeyboardDocument document(master(), system(), MessageText(textOf));
        QString error;
        QVERIFY(!document.SaveNewKeyboard(2, 1, QStringLiteral("Neu"), error, m_now));
        QVERIFY(error.contains(QStringLiteral("disk full")));
        QCOMPARE(value("select count(*) from D91 where F1 = 2").toInt(), 0);
        QCOMPARE(value("select count(*) from D01 where F1 = 2").toInt(), 0);
        QVERIFY(!document.isLoaded());
    }

    void sheetShowsTheKeysOfEachLevel()
    {
        auto document = open(1);
        // One page per layer of the keyboard's type.
        QCOMPARE(KeyboardSheet::pageCount(*document), 2);
        // Paints one level's page onto a 1000 by 400 image and counts the pixels of exactly the
        // article colour.
        const auto greenPixels = [&document](int level) {
            QImage page(1000, 400, QImage::Format_RGB32);
            page.setDotsPerMeterX(3780); // 96 dots per inch
            page.setDotsPerMeterY(3780);
            page.fill(Qt::white);
            QPainter painter(&page);
            KeyboardSheet::paintPage(painter, page.rect(), *document, level, QStringLiteral("Tastatur 1"));
            painter.end();
            int count = 0;
            for (int y = 0; y < page.height(); ++y) {
                for (int x = 0; x < page.width(); ++x)
                    count += page.pixel(x, y) == KeyboardFace::ArticleColour.rgb();
            }
            return count;
        };
        // Twenty article keys on level 1, two on level 2, at the same size.
        const int first = greenPixels(1);
        const int second = greenPixels(2);
        // With 20 article keys against 2 at the same size, the ratio should be about 10; the
        // bounds of 8 to 12 allow for edges and text over the fill.
        QVERIFY2(second > 0 && first > 8 * second && first < 12 * second,
                 qPrintable(QStringLiteral("%1 %2").arg(first).arg(second)));
        // Most keys are empty on level 2, so many of these calls return false; the result does not
        // matter here.
        for (const int key : document->keys())
            document->Clearlabel3(key, 2);
        QCOMPARE(greenPixels(2), 0);
    }

    void sheetPdfIsWholeOrNothing()
    {
        auto document = open(1);
        QString error;
        const QString file = m_dir.filePath(QStringLiteral("tasten.pdf"));
        // Writes pages "1" and "2"; the file must begin with the PDF signature.
        QVERIFY2(KeyboardSheet::writePdf(file, *document, {QStringLiteral("1"), QStringLiteral("2")}, error),
                 qPrintable(error));
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(4) == "%PDF");
        const QString missing = m_dir.filePath(QStringLiteral("no/such/folder/tasten.pdf"));
        // A path into a missing folder fails with an error and leaves no file behind.
        QVERIFY(!KeyboardSheet::writePdf(missing, *document, {QStringLiteral("1")}, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(missing));
    }
};

RUVO_TEST_MAIN(TestKeyboardDocument)
#include "tst_keyboarddocument.moc"
