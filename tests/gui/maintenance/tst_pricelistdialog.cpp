/*
 * Exercises the price list dialog against a real installation made in a temporary directory.
 * initTestCase creates that installation, opens the master database and clears every article's
 * Update flag, so marked() starts empty. Each test writes a semicolon-separated file and makes the
 * dialog's file chooser return its path. It then maps the article column to F1 and the price
 * column to F4 and drives the dialog by clicks. Both tests share one database, so the later-day
 * test compares the marks with a snapshot taken just before its import.
 */
#include "TestFiles.h"
#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/maintenance/PriceListDialog.h"
#include "store/Installation.h"
#include "store/Sql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace ruvo;

// The price list window: a preview with a list over each column, a check
// that writes nothing, the import that marks the changed articles.
class TestPriceListDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<AppContext> m_context;

    // Lists each marked article as F1=F4 of D05 rows whose Update is nonzero, joined by single
    // spaces; coalesce turns the NULL from no marked rows into an empty string, so a clean table
    // compares equal to QString().
    QString marked()
    {
        return Sql::scalar(m_context->databases().master().db(),
                           QStringLiteral("select coalesce(group_concat(F1 || '=' || F4, ' '), '') from D05 "
                                          "where \"Update\" <> 0"))
            .toString();
    }

    // Picks the entry of a column's list whose data is column, by keys.
    static void choose(QComboBox* box, const QString& column)
    {
        // Starting at Home lets a search from any earlier choice reach every entry; the loop stops
        // at the match or at the last entry, so a column that is never found leaves the last entry
        // chosen without failing.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        while (box->currentData().toString() != column && box->currentIndex() < box->count() - 1)
            QTest::keyClick(box, Qt::Key_Down);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(Installation(m_home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        m_context = std::make_unique<AppContext>(m_home.path(), QString(), QStringLiteral("till-1"));
        m_context->OpenDatabases();
        QVERIFY(m_context->databases().openMaster());
        // Zeroing every flag here makes any nonzero Update seen later the work of these tests
        // alone.
        QVERIFY(Sql::exec(m_context->databases().master().db(), QStringLiteral("update D05 set \"Update\" = 0")));
    }

    void checkThenImport()
    {
        const QString file = m_home.filePath(QStringLiteral("liste.csv"));
        writeFile(file, "Artikel;Preis;Bemerkung\n101;3,79;neu\n102;0,39;gleich\n103;zu teuer;x\n");
        PriceListDialog dialog(*m_context);
        // The first chooser ignores its arguments and always returns the written file, so cmdFile
        // loads it without a file dialog.
        dialog.setChoosers([file](QWidget*, const QString&, const QString&, const QString&) { return file; }, {});
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdFile")), Qt::LeftButton);
        QVERIFY2(dialog.findChild<QLabel*>(QStringLiteral("lblFound"))->text().contains(QStringLiteral("UTF-8")),
                 qPrintable(dialog.findChild<QLabel*>(QStringLiteral("lblFound"))->text()));
        auto* preview = dialog.findChild<QTableWidget*>(QStringLiteral("grdPreview"));
        QCOMPARE(preview->columnCount(), 3);
        QCOMPARE(preview->item(2, 1)->text(), QStringLiteral("3,79"));
        choose(dialog.findChild<QComboBox*>(QStringLiteral("cboColumn1")), QStringLiteral("F1"));
        choose(dialog.findChild<QComboBox*>(QStringLiteral("cboColumn2")), QStringLiteral("F4"));

        auto* summary = dialog.findChild<QLabel*>(QStringLiteral("lblSummary"));
        auto* refused = dialog.findChild<QListWidget*>(QStringLiteral("lstRefused"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdCheck")), Qt::LeftButton);
        // The summary can fill only after the click has returned, so the test polls it for up to
        // ten seconds.
        QVERIFY(QTest::qWaitFor([&] { return !summary->text().isEmpty(); }, 10000));
        QVERIFY2(summary->text().contains(QStringLiteral("0 neu, 1 geändert, 1 unverändert, 1 abgewiesen")),
                 qPrintable(summary->text()));
        QCOMPARE(refused->count(), 1);
        QVERIFY(refused->item(0)->text().startsWith(QStringLiteral("Zeile 4")));
        QCOMPARE(marked(), QString());

        QVERIFY(QTest::qWaitFor([&] { return dialog.findChild<QPushButton*>(QStringLiteral("cmdImport"))->isEnabled(); }));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdImport")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return dialog.wrote(); }, 10000));
        // The decimal comma read from the file is stored as a point, and only 101 is marked,
        // because 102's price stays the same and 103 was refused.
        QCOMPARE(marked(), QStringLiteral("101=3.79"));
        QVERIFY(summary->text().contains(QStringLiteral("markiert")));
    }

    // With a day ticked the articles stay as they are and the change waits;
    // a new article cannot wait, so the box for new articles is off.
    void importForALaterDay()
    {
        const QString file = m_home.filePath(QStringLiteral("montag.csv"));
        writeFile(file, "Artikel;Preis\n102;0,45\n");
        PriceListDialog dialog(*m_context);
        dialog.setChoosers([file](QWidget*, const QString&, const QString&, const QString&) { return file; }, {});
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdFile")), Qt::LeftButton);
        choose(dialog.findChild<QComboBox*>(QStringLiteral("cboColumn1")), QStringLiteral("F1"));
        choose(dialog.findChild<QComboBox*>(QStringLiteral("cboColumn2")), QStringLiteral("F4"));
        auto* wait = dialog.findChild<QCheckBox*>(QStringLiteral("chkWait"));
        auto* day = dialog.findChild<QDateEdit*>(QStringLiteral("dtpWaitUntil"));
        QVERIFY(!day->isEnabled());
        // The click lands four pixels from the left edge, on the tick box itself rather than its
        // label.
        QTest::mouseClick(wait, Qt::LeftButton, {}, QPoint(4, wait->height() / 2));
        QVERIFY(wait->isChecked());
        QVERIFY(day->isEnabled());
        QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("chkAddNew"))->isEnabled());
        // Any future day would do; three days ahead keeps the date apart from today.
        const QDate monday = QDate::currentDate().addDays(3);
        day->setDate(monday);

        // The snapshot holds the marks left by the earlier test, so an unchanged result shows that
        // this import marked nothing new.
        const QString before = marked();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdImport")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return dialog.wrote(); }, 10000));
        QCOMPARE(marked(), before);
        // The scalar takes the first PND row, which holds the article, the field, the new value
        // and the day in ISO form; the summary shows the same day as dd.MM.yyyy.
        QCOMPARE(Sql::scalar(m_context->databases().master().db(),
                             QStringLiteral("select F2 || ' ' || F3 || '=' || F4 || ' ' || F5 from PND"))
                     .toString(),
                 QStringLiteral("102 F4=0.45 ") + monday.toString(Qt::ISODate));
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("lblSummary"))
                    ->text()
                    .contains(monday.toString(QStringLiteral("dd.MM.yyyy"))));
    }
};

RUVO_WIDGET_TEST_MAIN(TestPriceListDialog)
#include "tst_pricelistdialog.moc"
