#include "WidgetTestMain.h"
#include "frame/AppContext.h"
#include "gui/frame/LocalizeForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

using namespace ruvo;

namespace {

// A lookup that shows which number it was asked for.
QString marked(int number)
{
    return QStringLiteral("<%1>").arg(number);
}

} // namespace

class TestLocalizeForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionsByNumber_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("number") << "1506"
                                << "<1506>";
        QTest::newRow("number and text") << "1500 Sprache"
                                         << "<1500>";
        QTest::newRow("blank first") << " 1501"
                                     << "<1501>";
        QTest::newRow("dash") << "-"
                              << "-";
        QTest::newRow("Grid") << "Grid"
                              << "Grid";
        QTest::newRow("zero") << "0"
                              << "0";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("beyond 16 bits") << "70000"
                                        << "70000";
    }
    void captionsByNumber()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QWidget window;
        window.setWindowTitle(caption);
        auto* label = new QLabel(caption, &window);
        auto* button = new QPushButton(caption, &window);
        auto* check = new QCheckBox(caption, &window);
        auto* group = new QGroupBox(caption, &window);
        auto* box = new QLineEdit(caption, &window);
        auto* combo = new QComboBox(&window);
        combo->setToolTip(caption);
        label->setToolTip(caption);
        LocalizeForm(&window, marked);
        QCOMPARE(window.windowTitle(), shown);
        QCOMPARE(label->text(), shown);
        QCOMPARE(label->toolTip(), shown);
        QCOMPARE(button->text(), shown);
        QCOMPARE(check->text(), shown);
        QCOMPARE(group->title(), shown);
        QCOMPARE(box->text(), shown);
        QCOMPARE(combo->toolTip(), shown);
    }

    void menusToolbarsAndAccessibleNames()
    {
        QMainWindow window;
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("1210"));
        QAction* quit = file->addAction(QStringLiteral("&1053"));
        QAction* separatorLike = file->addAction(QStringLiteral("-"));
        QToolBar* bar = window.addToolBar(QStringLiteral("Grid"));
        QAction* save = bar->addAction(QStringLiteral("1039"));
        save->setToolTip(QStringLiteral("1116"));
        auto* edit = new QLineEdit(&window);
        edit->setAccessibleName(QStringLiteral("1501"));
        window.setCentralWidget(edit);

        LocalizeForm(&window, marked);
        QCOMPARE(file->title(), QStringLiteral("<1210>"));
        QCOMPARE(quit->text(), QStringLiteral("<1053>"));
        QCOMPARE(separatorLike->text(), QStringLiteral("-"));
        QCOMPARE(bar->windowTitle(), QStringLiteral("Grid"));
        QCOMPARE(save->text(), QStringLiteral("<1039>"));
        QCOMPARE(save->toolTip(), QStringLiteral("<1116>"));
        QCOMPARE(qobject_cast<QToolButton*>(bar->widgetForAction(save))->text(), QStringLiteral("<1039>"));
        QCOMPARE(edit->accessibleName(), QStringLiteral("<1501>"));
    }

    // Values inside composite controls are no captions: a spin box showing
    // 12 or a date picker's year stays as it is.
    void valuesInsideControlsStay()
    {
        QWidget window;
        auto* spin = new QSpinBox(&window);
        spin->setRange(0, 5000);
        spin->setValue(1500);
        auto* date = new QDateEdit(QDate(2024, 3, 7), &window);
        date->setCalendarPopup(true);
        auto* combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->addItem(QStringLiteral("3  Ethernet"));
        LocalizeForm(&window, marked);
        QCOMPARE(spin->value(), 1500);
        QCOMPARE(date->date(), QDate(2024, 3, 7));
        QCOMPARE(combo->currentText(), QStringLiteral("3  Ethernet"));
    }

    void languagesOfTheTextTable_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("German") << 1 << "Einstellungen";
        QTest::newRow("English") << 2 << "Settings";
        QTest::newRow("Dutch") << 3 << "Instellingen";
    }
    void languagesOfTheTextTable()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QTemporaryDir home;
        AppContext context(home.path(), {}, QStringLiteral("till-1"));
        context.settings().language = language;
        context.texts().InitLanguage();
        QWidget window;
        window.setWindowTitle(QStringLiteral("1506"));
        auto* grid = new QLabel(QStringLiteral("Grid"), &window);
        LocalizeForm(&window, [&](int number) { return context.LoadText(number); });
        QCOMPARE(window.windowTitle(), caption);
        QCOMPARE(grid->text(), QStringLiteral("Grid"));
    }
};

RUVO_WIDGET_TEST_MAIN(TestLocalizeForm)
#include "tst_localizeform.moc"
