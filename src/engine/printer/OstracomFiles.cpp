/*
 * Keeps the exchange files of one folder. It writes the control files CTRL.TXT and Ostctrl.txt,
 * reads tx.txt for how far sending has come and looks in rx.txt for an end line. It also clears,
 * sizes or backs up rx.txt. Files that are read are found by name in any case, while files that
 * are written go through QSaveFile under the exact name.
 */
#include "OstracomFiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ruvo {

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, which fails if
    // any write failed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

// The existing file of a name in any case, as a file system that ignores case would find it.
QString findFile(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (QFile::exists(dir.filePath(name)))
        return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    // With no match, the path under the given name is returned, so opening it fails and exists
    // reports false.
    return dir.filePath(name);
}

} // namespace

OstracomFiles::OstracomFiles(QString folder) : m_folder(std::move(folder)) {}

QString OstracomFiles::path(const QString& name) const
{
    return findFile(m_folder, name);
}

bool OstracomFiles::MakeCtrl(QChar letter) const
{
    return writeFile(QDir(m_folder).filePath(QStringLiteral("CTRL.TXT")),
                     QString(letter).toLatin1() + "\r\n");
}

bool OstracomFiles::TestCtrl() const
{
    return QFile::exists(path(QStringLiteral("ctrl.txt")));
}

QString OstracomFiles::rewriteTemplate(const QString& text, int comPort, bool ethernet,
                                       const QString& address)
{
    QString result;
    QStringList lines = text.split(u'\n');
    // A text ending in a newline leaves an empty last piece, which is dropped here, so an empty
    // template gives an empty result. Every line is written back with CR LF.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // "-p" becomes "-p COM" plus the port (port 3 gives "-p COM3"), and "-m" becomes "-m 1" or
        // "-m 0". "-d" is rewritten only for ethernet, to "-d 00#" plus the trimmed address. Other
        // lines pass unchanged.
        if (line.startsWith(QLatin1String("-p")))
            line = QStringLiteral("-p COM%1").arg(comPort);
        else if (line.startsWith(QLatin1String("-m")))
            line = ethernet ? QStringLiteral("-m 1") : QStringLiteral("-m 0");
        else if (line.startsWith(QLatin1String("-d")) && ethernet)
            line = QStringLiteral("-d 00#") + address.trimmed();
        result += line + QStringLiteral("\r\n");
    }
    return result;
}

bool OstracomFiles::MakeOstractrl(const QString& templatePath, int comPort, bool ethernet,
                                  const QString& address) const
{
    QFile input(templatePath);
    // An unreadable template is treated as empty text, so an empty Ostctrl.txt is written.
    const QString text = input.open(QIODevice::ReadOnly) ? QString::fromLatin1(input.readAll()) : QString();
    return writeFile(QDir(m_folder).filePath(QStringLiteral("Ostctrl.txt")),
                     rewriteTemplate(text, comPort, ethernet, address).toLatin1());
}

void OstracomFiles::RemoveOstracomLog() const
{
    QDir log(QDir(m_folder).filePath(QStringLiteral("OstraCOM_log")));
    while (true) {
        const QStringList files = log.entryList(QDir::Files);
        // The loop stops at the first file that cannot be removed, since the listing would return
        // it again and the loop would not end.
        if (files.isEmpty() || !log.remove(files.first()))
            return;
    }
}

int OstracomFiles::CountTx() const
{
    QFile file(path(QStringLiteral("tx.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int lines = 0;
    while (!file.atEnd()) {
        file.readLine();
        ++lines;
    }
    return lines;
}

OstracomFiles::TxState OstracomFiles::TestTx() const
{
    TxState state;
    QFile file(path(QStringLiteral("tx.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return state;
    state.readable = true;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // Counts the leading lines marked with '*' as their third character. The first unmarked or
        // short line ends the count, and firstUnsent is its index. finished is set only when every
        // line is marked, which includes an empty file.
        if (line.size() < 3 || line[2] != '*')
            return state;
        ++state.firstUnsent;
    }
    state.finished = true;
    return state;
}

OstracomFiles::TxIdentity OstracomFiles::txIdentity() const
{
    TxIdentity identity;
    QFile file(path(QStringLiteral("tx.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return identity;
    identity.size = file.size();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!file.atEnd()) {
        // The third character is where the sent mark goes.
        const QByteArray line = file.readLine();
        // The third byte is left out of the hash, so marking lines sent leaves the digest alone;
        // the size and line count still come from the whole file.
        hash.addData(QByteArrayView(line).first(std::min<qsizetype>(2, line.size())));
        if (line.size() > 3)
            hash.addData(QByteArrayView(line).sliced(3));
        ++identity.lines;
    }
    identity.digest = hash.result();
    return identity;
}

bool OstracomFiles::TestRx(bool* sawEndLine) const
{
    if (sawEndLine)
        *sawEndLine = false;
    QFile file(path(QStringLiteral("rx.txt")));
    // A missing rx.txt counts as true, with no end line seen. A file without a line carrying "B3"
    // at its third and fourth characters gives false.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    while (!file.atEnd()) {
        if (file.readLine().mid(2, 2) == "B3") {
            if (sawEndLine)
                *sawEndLine = true;
            return true;
        }
    }
    return false;
}

qint64 OstracomFiles::rxSize() const
{
    const QFileInfo info(path(QStringLiteral("rx.txt")));
    return info.exists() ? info.size() : -1;
}

bool OstracomFiles::clearRx() const
{
    return writeFile(QDir(m_folder).filePath(QStringLiteral("rx.txt")), {});
}

QString OstracomFiles::BackupRX(const QString& backupFolder) const
{
    const QString folder =
        QDir(backupFolder).filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    if (!QDir().mkpath(folder))
        return {};
    const QString target = QDir(folder).filePath(QStringLiteral("RX.TXT"));
    // QFile::copy does not overwrite, so an earlier copy of the same name is removed first.
    QFile::remove(target);
    return QFile::copy(path(QStringLiteral("rx.txt")), target) ? target : QString();
}

} // namespace ruvo
