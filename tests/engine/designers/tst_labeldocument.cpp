/*
 * Tests a label-format document against a master database built with the "master" and "sample"
 * data and a system database built with the "system" data. init sets up both databases in a
 * temporary directory and opens format 21 before each test, and cleanup drops the document before
 * the handles. The tests edit through the document's methods, then read back the format row in D14
 * and the field rows in D16, so they check what reached the database and not only the document's
 * state. Undo, redo and merging of edits go through the document's undo stack, and LabelPainter
 * reads the same document for layout and hit tests.
 */
#include "TestMain.h"
#include "designers/LabelDocument.h"
#include "designers/LabelPainter.h"
#include "printer/LabelWriters.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/Sql.h"

#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

// Lets LabelEdit be a QTest data column and be read back with QFETCH in
// panelEditsStoreAsTheBoxesSay.
Q_DECLARE_METATYPE(ruvo::LabelEdit)

using namespace ruvo;

namespace {

// A fixed save time, so the stored change date can be compared with the literal "2026-12-13".
const QDateTime SavedAt(QDate(2026, 12, 13), QTime(7, 0, 0));

// Everything the document holds, to compare before and after.
struct Snapshot
{
    LabelHeader header;
    QList<LabelField> fields;

    // Takes every field number from FirstNumber through LastNumber, including fields not on the
    // label, so a tick or untick shows up as a difference in presence.
    static Snapshot of(const LabelDocument& doc)
    {
        Snapshot s{doc.header(), {}};
        for (int n = LabelField::FirstNumber; n <= LabelField::LastNumber; ++n)
            s.fields << doc.field(n);
        return s;
    }
    // The defaulted comparison compares the header and then the field list member by member, so
    // LabelHeader and LabelField must both be comparable with ==.
    bool operator==(const Snapshot&) const = default;
};

} // namespace

// A label format opened from the sample shop, edited, undone and saved.
class TestLabelDocument : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Owned here so that cleanup can release the document, then the master and then the system
    // handle, in that order.
    std::unique_ptr<DatabaseHandle> m_master;
    std::unique_ptr<DatabaseHandle> m_system;
    std::unique_ptr<LabelDocument> m_doc;

    QSqlDatabase master() const { return m_master->db(); }

    // Replaces any open document. The lambda turns a text number into "#" followed by the number,
    // which is why catalogue names and some samples read like "#4529". A QVERIFY failure here
    // returns only from this helper.
    void open(int number)
    {
        m_doc = std::make_unique<LabelDocument>();
        DbError error;
        QVERIFY2(
            m_doc->load(
                master(), m_system->db(), number, [](int n) { return QStringLiteral("#%1").arg(n); }, error),
            qPrintable(error.description));
        QVERIFY(!m_doc->isChanged());
    }
    void save()
    {
        // Saves without forcing past a change made elsewhere, and a successful save must leave the
        // document unchanged.
        const SaveOutcome outcome = m_doc->Daten_sichern(master(), SavedAt);
        QVERIFY2(outcome.ok(), qPrintable(outcome.error.description));
        QVERIFY(!m_doc->isChanged());
    }
    // The D16 rows of a format as "field:x,y,rotation,parameter,mark,f9,f10,f11".
    QStringList storedFields(int format) const
    {
        QStringList rows;
        // F3 is skipped and F2 comes first as the field number. Rows are ordered by F2, so whole
        // lists can be compared.
        QSqlQuery q = Sql::select(master(),
                                  "select F2, F4, F5, F6, F7, F8, F9, F10, F11 from D16 where F1 = ? "
                                  "order by F2",
                                  {format});
        while (q.next()) {
            QStringList values;
            // Columns 1 to 8 are F4 to F11, and null shows as "-". For example, the row of field
            // 25 reads "25:12,138,0,40,1,0,0,0", with F4=12, F5=138 and F8=1.
            for (int i = 1; i < 9; ++i)
                values << (q.isNull(i) ? QStringLiteral("-") : q.value(i).toString());
            rows << q.value(0).toString() + u':' + values.join(u',');
        }
        return rows;
    }
    QVariantList formatRow(int format) const
    {
        // Index 0 is the name, 1 the width and 2 the height, as sizeIsBounded reads them, then the
        // Update flag and the change date. The list is empty when the format has no row.
        QSqlQuery q = Sql::select(master(), "select F2, F3, F4, \"Update\", ChangeDate from D14 where F1 = ?",
                                  {format});
        QVariantList row;
        if (q.next()) {
            for (int i = 0; i < 5; ++i)
                row << q.value(i);
        }
        return row;
    }

private Q_SLOTS:
    void init()
    {
        // Two distinct connection names let both databases stay open at once.
        m_master = std::make_unique<DatabaseHandle>(QStringLiteral("label-master"));
        m_system = std::make_unique<DatabaseHandle>(QStringLiteral("label-system"));
        m_master->setPath(m_dir.filePath(QStringLiteral("master.db")));
        m_system->setPath(m_dir.filePath(QStringLiteral("system.db")));
        QString error;
        QVERIFY2(InstallationData::createDatabase(
                     *m_master, {QStringLiteral("master"), QStringLiteral("sample")}, error),
                 qPrintable(error));
        QVERIFY2(InstallationData::createDatabase(*m_system, {QStringLiteral("system")}, error),
                 qPrintable(error));
        // Every test below starts from format 21 as loaded, with an empty undo stack.
        open(21);
    }
    void cleanup()
    {
        m_doc.reset();
        m_master.reset();
        m_system.reset();
    }

    void loadsTheFormatAndItsFields()
    {
        QCOMPARE(m_doc->number(), 21);
        QVERIFY(m_doc->hasRow());
        // The sample format "Std 58x40" is 464 by 320 dots, and at this height the scale is 10.
        QCOMPARE(m_doc->header(), (LabelHeader{QStringLiteral("Std 58x40"), Dots(464), Dots(320)}));
        QCOMPARE(m_doc->scale(), 10);
        QCOMPARE(m_doc->printedFields().size(), 19);
        const LabelField& name = m_doc->field(3);
        QVERIFY(name.present);
        QCOMPARE(QPoint(name.x, name.y), QPoint(12, 10));
        QCOMPARE(name.parameter, std::optional<int>(5));
        // Field 2 is not stored for format 21, so it loads as absent.
        QVERIFY(!m_doc->field(2).present);
        // Names and samples come from the catalogue, "#" samples from the texts.
        const LabelFieldDefinition* def = m_doc->catalogue().definition(3);
        QVERIFY(def);
        QCOMPARE(def->name, QStringLiteral("#4529"));
        QCOMPARE(m_doc->sample(3), QStringLiteral("Schweinebraten"));
        // Field 157's sample is a text reference, so it comes back through the lookup lambda as
        // "#4588".
        QCOMPARE(m_doc->sample(157), QStringLiteral("#4588"));
        QCOMPARE(m_doc->catalogue().definitions().size(), 320);
        QCOMPARE(m_doc->catalogue().characterSets().first().text.left(6), QStringLiteral("00 - ["));
        QCOMPARE(m_doc->catalogue().logoChoices().at(10).text, QStringLiteral("11-Brotlaib | 96"));
        QCOMPARE(m_doc->catalogue().barcodeHeights().size(), 31);
    }

    void aFormatWithoutRowOpensWithTheDefaultSize()
    {
        // Leaves format 23 with a field row but no format row, so loading falls back to a default
        // header of 432 by 608 with an empty name.
        QVERIFY(Sql::exec(master(), "delete from D14 where F1 = 23"));
        QVERIFY(Sql::exec(master(), "insert into D16 (F1, F2, F4, F5, F7, F8) values (23, 2, 5, 6, 0, 1)"));
        open(23);
        QVERIFY(!m_doc->hasRow());
        QCOMPARE(m_doc->header(), (LabelHeader{QString(), Dots(432), Dots(608)}));
        m_doc->moveField(2, QPoint(40, 50));
        save();
        // Only the fields are stored; no format row appears.
        QCOMPARE(storedFields(23), QStringList{"2:40,50,0,0,1,0,0,0"});
        QCOMPARE(Sql::scalar(master(), "select count(*) from D14 where F1 = 23").toInt(), 0);
    }

    void sizeIsBounded_data()
    {
        QTest::addColumn<bool>("height");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("bounded");
        // Widths are capped at 832 and heights at 2400. The setter returns true only when it had
        // to cap, so 900 becomes 832 and returns true, while 832 stays and returns false.
        QTest::newRow("width 900") << false << 900 << 832 << true;
        QTest::newRow("width 832") << false << 832 << 832 << false;
        QTest::newRow("height 2401") << true << 2401 << 2400 << true;
        QTest::newRow("height 701") << true << 701 << 701 << false;
    }
    void sizeIsBounded()
    {
        QFETCH(bool, height);
        QFETCH(int, typed);
        QFETCH(int, stored);
        QFETCH(bool, bounded);
        // The same row drives either setter, and the stored value is checked both in the header
        // and in the D14 row after saving.
        QCOMPARE(height ? m_doc->setHeight(Dots(typed)) : m_doc->setWidth(Dots(typed)), bounded);
        QCOMPARE((height ? m_doc->header().height : m_doc->header().width).value(), stored);
        save();
        QCOMPARE(formatRow(21).value(height ? 2 : 1).toInt(), stored);
    }

    void heightAcross700ChangesTheScale()
    {
        // A height above 700 switches the scale from 10 to 7. Undo restores both the height and
        // the scale, so the scale follows the height.
        m_doc->setHeight(Dots(701));
        QCOMPARE(m_doc->scale(), 7);
        m_doc->undoStack()->undo();
        QCOMPARE(m_doc->scale(), 10);
    }

    void nameIsStoredWithTwelveCharacters()
    {
        m_doc->setName(QStringLiteral("Fifteen chars!!"));
        save();
        // The 15-character name is cut to its first 12 characters, giving "Fifteen char".
        QCOMPARE(formatRow(21).value(0).toString(), QStringLiteral("Fifteen char"));
    }

    void saveStampsTheFormatAndRaisesItsFlag()
    {
        // Clears the format's Update flag and change date and the D14 entry in UPD, then reopens
        // so the document starts from those values.
        QVERIFY(Sql::exec(master(), "update D14 set \"Update\" = 0, ChangeDate = null where F1 = 21"));
        QVERIFY(Sql::exec(master(), "update UPD set F2 = 0 where F1 = 'D14'"));
        open(21);
        m_doc->setName(QStringLiteral("Neu"));
        save();
        const QVariantList row = formatRow(21);
        QCOMPARE(row.value(3).toInt(), 1);
        QCOMPARE(row.value(4).toString(), QStringLiteral("2026-12-13"));
        // Saving sets Update to 1, stamps the date of SavedAt and sets the D14 flag in UPD to -1.
        QCOMPARE(Sql::scalar(master(), "select F2 from UPD where F1 = 'D14'").toInt(), -1);
        // The other format is left alone.
        QCOMPARE(storedFields(22).size(), 18);
    }

    void untickedFieldLeavesItsRow()
    {
        // Field 25 is one of the 19 printed fields, so after unticking it and saving, 18 rows
        // remain.
        QVERIFY(storedFields(21).contains("25:12,138,0,40,1,0,0,0"));
        m_doc->untick(25);
        QVERIFY(m_doc->isChanged());
        save();
        QCOMPARE(storedFields(21).size(), 18);
        QVERIFY(!storedFields(21).join(u' ').contains("25:"));
        // Ticked again it starts at the top left corner.
        m_doc->tick(25);
        const LabelField& f = m_doc->field(25);
        QVERIFY(f.present);
        QCOMPARE(QPoint(f.x, f.y), QPoint(0, 0));
        QCOMPARE(f.parameter, std::optional<int>(0));
    }

    void noPrintedFieldStillMarksTheFormat()
    {
        QVERIFY(Sql::exec(master(), "update D14 set \"Update\" = 0 where F1 = 21"));
        // Removes every printed field, so D16 ends up with no rows for format 21.
        for (int n : m_doc->printedFields())
            m_doc->untick(n);
        save();
        QCOMPARE(storedFields(21), QStringList());
        // The format's Update flag is still raised even when no field row is written.
        QCOMPARE(formatRow(21).value(3).toInt(), 1);
    }

    void fieldsOutsideTheCatalogueDisappearOnSave()
    {
        // Deleting field 25 from the system catalogue keeps it in the loaded fields but drops it
        // from printedFields, and saving then leaves no row for it.
        QVERIFY(Sql::exec(m_system->db(), "delete from LabelDef where Feld = 25"));
        open(21);
        QVERIFY(m_doc->field(25).present); // loaded, not listed
        QVERIFY(!m_doc->printedFields().contains(25));
        save();
        QVERIFY(!storedFields(21).join(u' ').contains("25:"));
    }

    void tickPicksAStartByKind()
    {
        // What tick fills in depends on the field's kind.
        m_doc->tick(44);
        QCOMPARE(m_doc->field(44).parameter, std::optional<int>(1)); // the first logo of the list
        m_doc->tick(159);
        const LabelField& line = m_doc->field(159);
        // For line field 159, f9 is set to 464, the same as this format's width, and f10 is set to
        // 2.
        QCOMPARE(QList<int>({line.f9, line.f10}), QList<int>({464, 2}));
        m_doc->tick(54);
        QCOMPARE(m_doc->field(54).parameter, std::optional<int>(0));
    }

    // A line's thickness is what the printer receives: F10 of its entry.
    void lineThicknessReachesTheRecord()
    {
        LabelField line = m_doc->field(157);
        line.f9 = 300;
        line.f10 = 4;
        // One change carries both the new f9 and the new f10. The stored D16 row, all 11 columns,
        // is turned into the printer's entry string.
        m_doc->changeField(157, line, LabelEdit::F10);
        save();
        QSqlQuery q = Sql::select(master(), "select * from D16 where F1 = 21 and F2 = 157");
        QVERIFY(q.next());
        QVariantList row;
        for (int i = 0; i < 11; ++i)
            row << q.value(i);
        QCOMPARE(LabelWriters::fieldEntry(row), QStringLiteral("1570000160300000400"));
    }

    void undoAndRedoRestoreExactly_data()
    {
        QTest::addColumn<int>("edit");
        QTest::newRow("tick") << 0;
        QTest::newRow("untick") << 1;
        QTest::newRow("drag") << 2;
        QTest::newRow("size") << 3;
        QTest::newRow("name") << 4;
    }
    void undoAndRedoRestoreExactly()
    {
        // Each row index selects one kind of edit in the switch below.
        QFETCH(int, edit);
        const Snapshot before = Snapshot::of(*m_doc);
        switch (edit) {
        case 0:
            m_doc->tick(2);
            break;
        case 1:
            m_doc->untick(3);
            break;
        case 2:
            m_doc->moveField(7, QPoint(100, 200));
            break;
        case 3:
            m_doc->setHeight(Dots(900));
            break;
        case 4:
            m_doc->setName(QStringLiteral("Anders"));
            break;
        }
        const Snapshot after = Snapshot::of(*m_doc);
        QVERIFY(!(after == before));
        QVERIFY(m_doc->isChanged());
        // Each of these edits must be exactly one undo step. Undoing it must restore the snapshot
        // exactly and make the document unchanged again, and redo must bring back the edited
        // state.
        QCOMPARE(m_doc->undoStack()->count(), 1);
        m_doc->undoStack()->undo();
        QVERIFY(Snapshot::of(*m_doc) == before);
        QVERIFY(!m_doc->isChanged());
        m_doc->undoStack()->redo();
        QVERIFY(Snapshot::of(*m_doc) == after);
        QVERIFY(m_doc->isChanged());
    }

    // The designers' name boxes are typed into by tst_designerundo; a field's
    // boxes merge per field and per box.
    void typingInAFieldBoxIsOneStep()
    {
        LabelField f = m_doc->field(3);
        const int start = f.x;
        // Three successive X edits of the same field merge into one undo step.
        for (int x : {1, 12, 123}) {
            f.x = x;
            m_doc->changeField(3, f, LabelEdit::X);
        }
        QCOMPARE(m_doc->undoStack()->count(), 1);
        // Another box of the field, and the same box of another field, are steps of their own.
        f.y = 11;
        m_doc->changeField(3, f, LabelEdit::Y);
        QCOMPARE(m_doc->undoStack()->count(), 2);
        // After undo the stack still counts the undone Y step. Pushing field 4's X edit discards
        // it, so the count stays 2 instead of growing to 3.
        m_doc->undoStack()->undo();
        LabelField other = m_doc->field(4);
        other.x += 1;
        m_doc->changeField(4, other, LabelEdit::X);
        QCOMPARE(m_doc->undoStack()->count(), 2);
        m_doc->undoStack()->undo();
        // Ends the current merge run, so the next X edit of field 3 becomes its own step. Undoing
        // it then returns to 123, and undoing again returns to the original x.
        m_doc->endEditRun();
        f = m_doc->field(3);
        f.x = 124;
        m_doc->changeField(3, f, LabelEdit::X);
        QCOMPARE(m_doc->undoStack()->count(), 2);
        m_doc->undoStack()->undo();
        QCOMPARE(m_doc->field(3).x, 123);
        m_doc->undoStack()->undo();
        QCOMPARE(m_doc->field(3).x, start);
        QVERIFY(!m_doc->isChanged());
    }

    // The field panel's boxes: a position box stores as a drag does, with
    // the other coordinate kept; the other boxes take their value; a field
    // not on the label and an edit the panel has not are no step.
    void panelEditsStoreAsTheBoxesSay_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<LabelEdit>("edit");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("after"); // x, y, rotation, parameter, f9
        QTest::addColumn<int>("steps");
        QTest::newRow("x box") << 3 << LabelEdit::X << 40 << "40,10,0,5,0" << 1;
        QTest::newRow("y box") << 3 << LabelEdit::Y << 77 << "12,77,0,5,0" << 1;
        // Negative positions are clamped to 0. For x this is checked on an upright field with
        // rotation 0.
        QTest::newRow("y below the label's top") << 3 << LabelEdit::Y << -5 << "12,0,0,5,0" << 1;
        QTest::newRow("x left of an upright field") << 3 << LabelEdit::X << -5 << "0,10,0,5,0" << 1;
        QTest::newRow("rotation") << 3 << LabelEdit::Rotation << 2 << "12,10,2,5,0" << 1;
        QTest::newRow("parameter") << 3 << LabelEdit::Parameter << 7 << "12,10,0,7,0" << 1;
        QTest::newRow("f9") << 3 << LabelEdit::F9 << 30 << "12,10,0,5,30" << 1;
        // A value equal to the current one adds no step, and so does an edit kind the panel lacks,
        // such as Name.
        QTest::newRow("the same value") << 3 << LabelEdit::X << 12 << "12,10,0,5,0" << 0;
        QTest::newRow("not a panel box") << 3 << LabelEdit::Name << 40 << "12,10,0,5,0" << 0;
        // Field 2 is absent, so the expected string is never used and only the unchanged field and
        // zero steps are checked.
        QTest::newRow("field not on the label") << 2 << LabelEdit::X << 40 << "" << 0;
    }
    void panelEditsStoreAsTheBoxesSay()
    {
        QFETCH(int, number);
        QFETCH(LabelEdit, edit);
        QFETCH(int, value);
        QFETCH(QString, after);
        QFETCH(int, steps);
        const LabelField before = m_doc->field(number);
        // Takes a single box value, unlike changeField, which takes a whole field.
        m_doc->editField(number, edit, value);
        QCOMPARE(m_doc->undoStack()->count(), steps);
        const LabelField& f = m_doc->field(number);
        // For an absent field, the edit must leave every member of the field as it was.
        if (!before.present) {
            QVERIFY(f == before);
            return;
        }
        QCOMPARE(QStringLiteral("%1,%2,%3,%4,%5")
                     .arg(f.x)
                     .arg(f.y)
                     .arg(f.rotation)
                     .arg(f.parameter.value_or(-1))
                     .arg(f.f9),
                 after);
        // A position box and a drag to the same place store alike.
        if (edit == LabelEdit::X || edit == LabelEdit::Y) {
            // Replays the position as a drag that keeps the other coordinate, and requires that it
            // clamps and stores exactly as the box did.
            m_doc->undoStack()->undo();
            m_doc->moveField(number,
                             edit == LabelEdit::X ? QPoint(value, before.y) : QPoint(before.x, value));
            QCOMPARE(QPoint(m_doc->field(number).x, m_doc->field(number).y), QPoint(f.x, f.y));
        }
    }

    void failedSaveChangesNothing()
    {
        const QStringList fieldsBefore = storedFields(21);
        const QVariantList rowBefore = formatRow(21);
        // The database refuses the row of field 121, after the others were written.
        QVERIFY(Sql::exec(master(), "create trigger refuse before insert on D16 when new.F2 = 121 "
                                    "begin select raise(abort, 'disk full'); end"));
        m_doc->setName(QStringLiteral("Neu"));
        m_doc->moveField(3, QPoint(30, 40));
        const SaveOutcome outcome = m_doc->Daten_sichern(master(), SavedAt);
        QCOMPARE(outcome.status, SaveOutcome::Status::Failed);
        QVERIFY(outcome.error.description.contains(QStringLiteral("disk full")));
        // Both tables must match their state before the save, so the rows and the format row
        // written before the refusal must not stay. The document also stays changed, so the edits
        // can still be saved.
        QVERIFY(m_doc->isChanged());
        QCOMPARE(storedFields(21), fieldsBefore);
        QCOMPARE(formatRow(21), rowBefore);
        // Once the database takes it again, the same edits are saved.
        QVERIFY(Sql::exec(master(), "drop trigger refuse"));
        save();
        QVERIFY(storedFields(21).contains("3:30,40,0,5,1,0,0,0"));
    }

    void aSaveElsewhereIsNotOverwrittenUnasked()
    {
        m_doc->setName(QStringLiteral("Hier"));
        // Another workstation saves the format meanwhile.
        QVERIFY(Sql::exec(master(), "update D14 set F2 = 'Dort', ChangeDate = '2026-12-13', ChangeTime = "
                                    "'06:59:59' where F1 = 21"));
        // Without forcing, the save reports ChangedElsewhere and writes nothing. Passing true as
        // the third argument saves anyway.
        QCOMPARE(m_doc->Daten_sichern(master(), SavedAt).status, SaveOutcome::Status::ChangedElsewhere);
        QCOMPARE(formatRow(21).value(0).toString(), QStringLiteral("Dort"));
        QVERIFY(m_doc->isChanged());
        QCOMPARE(m_doc->Daten_sichern(master(), SavedAt, true).status, SaveOutcome::Status::Saved);
        QCOMPARE(formatRow(21).value(0).toString(), QStringLiteral("Hier"));
        // Its own save does not count as one elsewhere.
        m_doc->setName(QStringLiteral("Wieder"));
        save();
        QCOMPARE(formatRow(21).value(0).toString(), QStringLiteral("Wieder"));
    }

    // Logos lie below the texts and take their picture's size; a logo
    // without a picture still shows as a small square.
    void logosAreDrawnBelowTheTexts()
    {
        open(22);
        LabelPainter painter(*m_doc);
        // The stacking order starts with logo 44 and lists each printed field.
        const QList<int> order = painter.stackingOrder();
        QCOMPARE(order.first(), 44);
        QCOMPARE(order.size(), m_doc->printedFields().size());
        // elementOf and fieldAt use painter coordinates, not the field's dot positions. The logo
        // covers (2000, 500), so a press there finds it.
        QCOMPARE(painter.elementOf(44), QRect(1040, 80, 2560, 960));
        QCOMPARE(painter.fieldAt(QPoint(2000, 500)), 44);
        // A text moved onto the logo lies above it: a press there finds the text.
        m_doc->moveField(3, QPoint(110, 20));
        // After the move, text field 3 lies over the logo's left part, so (1200, 300) finds the
        // text while (3500, 300) still finds the logo.
        QCOMPARE(painter.fieldAt(QPoint(1200, 300)), 3);
        QCOMPARE(painter.fieldAt(QPoint(3500, 300)), 44);
        LabelField logo = m_doc->field(44);
        logo.parameter = 12; // no picture
        m_doc->changeField(44, logo, LabelEdit::Parameter);
        // With no picture the logo keeps its top left corner but shrinks to a 320 by 320 square.
        QCOMPARE(painter.elementOf(44), QRect(1040, 80, 320, 320));
        QImage image(painter.frame().size(), QImage::Format_RGB32);
        QPainter p(&image);
        painter.paint(p, 3);
        // The frame's top right pixel must be black, which means the border is painted.
        QVERIFY(image.pixelColor(painter.frame().width() - 1, 0) == Qt::black); // the border
    }

    void aMissingCatalogueIsAnError()
    {
        // Dropping the catalogue table D16x from the system database must make load return false
        // with an error set.
        QVERIFY(Sql::exec(m_system->db(), "drop table D16x"));
        LabelDocument doc;
        DbError error;
        QVERIFY(!doc.load(
            master(), m_system->db(), 21, [](int) { return QString(); }, error));
        QVERIFY(error.isError());
    }
};

RUVO_TEST_MAIN(TestLabelDocument)
#include "tst_labeldocument.moc"
