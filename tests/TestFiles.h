/*
 * Whole-file helpers for tests. writeFile creates any missing parent folders and fails the test if
 * the open fails. appendFile is writeFile in Append mode. readFile returns an empty array for a
 * file it cannot open.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Files that tests write and read as a whole.
inline void writeFile(const QString& path, const QByteArray& content,
                      QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(mode), qPrintable(path));
    file.write(content);
}

inline void appendFile(const QString& path, const QByteArray& content)
{
    writeFile(path, content, QIODevice::Append);
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
