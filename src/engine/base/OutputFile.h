#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>
#include <memory>

namespace ruvo {

// A file the program writes in one go. A regular file (or a new one) appears
// whole or not at all: it is written under a temporary name and renamed when
// complete. A device or a pipe that is already there is written directly and
// never replaced, with its errors reported (a full disk, /dev/full). Every
// write, the flush and the close are checked: commit() is true only when all
// bytes arrived.
class OutputFile
{
public:
    // Fixed files of the program (tx.txt, Output.txt) replace a symbolic link
    // put in their place instead of writing through it; a file the user named
    // follows its links as the user expects.
    enum class Links { Follow, Replace };

    explicit OutputFile(const QString& path, Links links = Links::Follow);
    ~OutputFile();

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with errorString() when the file cannot be opened (a folder, no
    // permission, a missing folder).
    bool open();
    QIODevice* device() const { return m_device; }
    // Writes all of bytes or fails (the failure is kept for commit()).
    bool write(const QByteArray& bytes);
    // Flushes and closes; a regular file takes its place only now.
    bool commit();
    // Drops what was written; a regular file keeps its old content.
    void cancel();

    QString errorString() const;
    const QString& path() const { return m_path; }
    // True when the target is written directly (a device, a pipe).
    bool isDirect() const { return m_direct != nullptr; }

private:
    QString m_path;
    Links m_links;
    std::unique_ptr<QSaveFile> m_save;
    std::unique_ptr<QFile> m_direct;
    QIODevice* m_device = nullptr;
    QString m_error;
};

} // namespace ruvo
