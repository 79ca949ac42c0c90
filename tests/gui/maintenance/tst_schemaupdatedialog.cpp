#include "ConsoleRoad.h"
#include "WidgetTestMain.h"
#include "engine/maintenance/OldMaster.h"
#include "gui/maintenance/SchemaUpdateDialog.h"
#include "store/Installation.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace ruvo;

// An editor started on an older master database updates it before the
// console shows, in a window of its own that says what it does.
class TestSchemaUpdateDialog : public QObject
{
    Q_OBJECT

    struct Seen
    {
        QString text;
        bool closable = false;
    };

    // Watches the update window on every tick, since it runs its own event
    // loop: what it shows, and Close clicked when it offers one.
    static void watch(QTimer& ticks, Seen& seen)
    {
        QObject::connect(&ticks, &QTimer::timeout, [&seen] {
            auto* dialog = qobject_cast<SchemaUpdateDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen.text = dialog->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
            auto* close = dialog->findChild<QPushButton*>(QStringLiteral("cmdClose"));
            if (close->isEnabled()) {
                seen.closable = true;
                QTest::mouseClick(close, Qt::LeftButton);
            }
        });
        ticks.start(10);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void olderDatabaseIsUpdatedBeforeTheConsole_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("reached");
        QTest::addColumn<QString>("shown");
        QTest::newRow("from version 0") << 0 << QString() << SchemaVersion::Current << "Update DB2";
        QTest::newRow("step that fails") << 9 << "delete from D45" << 9 << "(Schritt \"D45 rebuild\")";
    }
    void olderDatabaseIsUpdatedBeforeTheConsole()
    {
        QFETCH(int, version);
        QFETCH(QString, damage);
        QFETCH(int, reached);
        QFETCH(QString, shown);
        QTemporaryDir home;
        QVERIFY(Installation(home.path(), QStringLiteral("till-1")).create(true, {}).ok);
        {
            DatabaseHandle master(QStringLiteral("old"));
            master.setPath(home.filePath(QStringLiteral("data/ruvodat.db")));
            QVERIFY(master.open());
            QString error;
            QVERIFY2(OldMaster::make(master.db(), version, error), qPrintable(error));
            if (!damage.isEmpty())
                QVERIFY(Sql::exec(master.db(), damage));
        }
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        RunningEditor editor(context);
        Seen seen;
        QTimer ticks;
        watch(ticks, seen);
        QVERIFY(editor.begin());
        QVERIFY(editor.front<ConsoleView>(15000));
        QVERIFY2(seen.text.contains(shown), qPrintable(seen.text));
        // A failure is not passed over: the window waited for the user.
        QCOMPARE(seen.closable, reached < SchemaVersion::Current);
        QCOMPARE(SchemaVersion::read(context.databases().master().db()), reached);
    }
};

RUVO_WIDGET_TEST_MAIN(TestSchemaUpdateDialog)
#include "tst_schemaupdatedialog.moc"
