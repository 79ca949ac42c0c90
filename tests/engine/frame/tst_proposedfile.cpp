/*
 * Tests ProposedFile, which proposes where an exported or printed file is saved under a home
 * folder. Each Kind maps to a subfolder and a file extension, and some kinds also add the date.
 * path builds the full name from a name cleaned by safeName and leaves the folder in place. folder
 * returns the folder alone and falls back to the home when the folder cannot be created.
 */
#include "TestMain.h"
#include "base/ProposedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace ruvo;
using Kind = ProposedFile::Kind;

// Registering Kind as a metatype lets QTest keep it in a data column and lets QFETCH read it back.
Q_DECLARE_METATYPE(ProposedFile::Kind)

class TestProposedFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachKindHasItsFolderAndName_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        // ListPdf and PrinterData names get an underscore and the date as yyyyMMdd, so 2026-12-13
        // gives 20261213. Trailing blanks are dropped, so "Artikel   " becomes "Artikel".
        QTest::newRow("grid as PDF") << Kind::ListPdf << QStringLiteral("Artikel   ") << "Reports"
                                     << "Artikel_20261213.pdf";
        // DesignPdf, LabelExchange and LogoBitmap names carry no date, and inner blanks become
        // underscores: "Wurst 100 g" gives "Wurst_100_g".
        QTest::newRow("label as PDF") << Kind::DesignPdf << QStringLiteral("Wurst 100 g") << "Reports"
                                      << "Wurst_100_g.pdf";
        QTest::newRow("file export") << Kind::PrinterData << QStringLiteral("RUVO") << "LanData"
                                     << "RUVO_20261213.dat";
        QTest::newRow("label export") << Kind::LabelExchange << QStringLiteral("Label22") << "LanData"
                                      << "Label22.dat";
        QTest::newRow("logo export") << Kind::LogoBitmap << QStringLiteral("Logo 11") << "LanData"
                                     << "Logo_11.bmp";
        // Nothing of " / " survives the cleaning, so the name falls back to RUVO before the date
        // is added.
        QTest::newRow("nothing left of the name") << Kind::ListPdf << QStringLiteral(" / ") << "Reports"
                                                  << "RUVO_20261213.pdf";
    }
    void eachKindHasItsFolderAndName()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QTemporaryDir home;
        // The folder is checked only after path returns, so path itself must leave the folder in
        // place.
        const QString path = ProposedFile::path(home.path(), kind, name, QDate(2026, 12, 13));
        QCOMPARE(QDir::fromNativeSeparators(path), QDir(home.path()).filePath(folder + u'/' + file));
        // The dialog starts in a folder that is there.
        QVERIFY(QFileInfo(QDir(home.path()).filePath(folder)).isDir());
        QCOMPARE(QDir::fromNativeSeparators(ProposedFile::folder(home.path(), kind)),
                 QDir(home.path()).filePath(folder));
    }

    void namesAreSafeOnEveryFileSystem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("separators") << "Brot/Brötchen\\Kuchen"
                                    << "Brot_Brötchen_Kuchen";
        QTest::newRow("reserved characters") << "a<b>c:d\"e|f?g*h"
                                             << "a_b_c_d_e_f_g_h";
        QTest::newRow("runs become one") << "Obst  &  Gemüse"
                                         << "Obst_&_Gemüse";
        QTest::newRow("control characters") << QStringLiteral("Zeile\n\tzwei") << "Zeile_zwei";
        QTest::newRow("no hidden file, no dot at the end") << ".Preise..."
                                                           << "Preise";
        QTest::newRow("umlauts stay") << "Käse"
                                      << "Käse";
    }
    void namesAreSafeOnEveryFileSystem()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(ProposedFile::safeName(name), safe);
    }

    // A home where the folder cannot be made still gives a start: the home.
    void aFolderInTheWayFallsBackToTheHome()
    {
        QTemporaryDir home;
        // A plain file named Reports takes the place of the folder, so the folder cannot be
        // created there.
        QFile blocker(QDir(home.path()).filePath(QStringLiteral("Reports")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(QDir::fromNativeSeparators(ProposedFile::folder(home.path(), Kind::ListPdf)),
                 QDir::fromNativeSeparators(home.path()));
    }
};

RUVO_TEST_MAIN(TestProposedFile)
#include "tst_proposedfile.moc"
