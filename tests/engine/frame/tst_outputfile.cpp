/*
 * Checks OutputFile, which writes either through a temporary file that replaces the target on
 * commit or straight into the target when that is a device. A regular file keeps its old content
 * until commit, and cancel leaves it as it was; a character device is written directly and its
 * failure surfaces at commit. Folders are refused at open, and a symbolic link is either followed
 * or replaced, as chosen in the constructor.
 */
#include "FullDevice.h"
#include "TestMain.h"
#include "base/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace ruvo;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // The marker text makes a missing file fail comparisons with a readable value instead of an
    // empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestOutputFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void regularFileAppearsOnlyOnCommit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.dat"));
        writeFile(path, "old");
        {
            OutputFile file(path);
            QVERIFY(file.open());
            QVERIFY(!file.isDirect());
            QVERIFY(file.write("new"));
            // Before commit the written bytes are not visible at the path.
            QCOMPARE(readAll(path), QByteArray("old"));
            QVERIFY(file.commit());
        }
        QCOMPARE(readAll(path), QByteArray("new"));

        {
            OutputFile dropped(path);
            QVERIFY(dropped.open());
            QVERIFY(dropped.write("half"));
            // Cancelling after a write discards those bytes; the content committed earlier
            // remains.
            dropped.cancel();
        }
        QCOMPARE(readAll(path), QByteArray("new"));
    }

    void fullDeviceFailsAndStaysADevice()
    {
        QTemporaryDir dir;
        const QString full = dir.filePath(QStringLiteral("full"));
        // makeFullDevice can fail where device nodes cannot be made, so the test skips instead of
        // failing.
        if (!makeFullDevice(full))
            QSKIP("no full device can be made here");
        OutputFile file(full);
        QVERIFY(file.open());
        QVERIFY(file.isDirect());
        file.write(QByteArray(1000, 'x'));
        // The write result is not checked; the device's refusal is expected at commit, together
        // with an error text.
        QVERIFY(!file.commit());
        QVERIFY(!file.errorString().isEmpty());
        // The device must not be swapped for a regular file after the failed write.
        QVERIFY(isCharacterDevice(full));
    }

    void folderIsRefused()
    {
        QTemporaryDir dir;
        OutputFile file(dir.path());
        QVERIFY(!file.open());
        QVERIFY(!file.errorString().isEmpty());
        QVERIFY(QFileInfo(dir.path()).isDir());
    }

    void links_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("followed") << false;
        QTest::newRow("replaced") << true;
    }

    void links()
    {
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("elsewhere.txt"));
        const QString link = dir.filePath(QStringLiteral("tx.txt"));
        writeFile(target, "precious");
        QVERIFY(QFile::link(target, link));

        OutputFile file(link, replace ? OutputFile::Links::Replace : OutputFile::Links::Follow);
        QVERIFY(file.open());
        QVERIFY(file.write("records"));
        QVERIFY(file.commit());

        QCOMPARE(readAll(link), QByteArray("records"));
        QCOMPARE(QFileInfo(link).isSymLink(), !replace);
        // Follow writes into the link's target and keeps the link; Replace puts a regular file
        // where the link was and leaves the target unchanged.
        QCOMPARE(readAll(target), replace ? QByteArray("precious") : QByteArray("records"));
    }
};

RUVO_TEST_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
