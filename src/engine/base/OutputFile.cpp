/*
 * Writes a target through a QSaveFile, whose temporary copy replaces the target on commit. It
 * writes through a plain QFile instead when the target exists and is neither a file nor a folder.
 * open() chooses the route and sets m_device, and write() keeps the first failure in m_error.
 * commit() or cancel() ends the session by clearing m_device.
 */
#include "OutputFile.h"

#include <QFileInfo>

namespace ruvo {

OutputFile::OutputFile(const QString& path, Links links) : m_path(path), m_links(links) {}

OutputFile::~OutputFile()
{
    // An unfinished session is dropped, so a regular target keeps its old content.
    if (m_device)
        cancel();
}

bool OutputFile::open()
{
    // A reopen starts without the previous failure.
    m_error.clear();
    QFileInfo info(m_path);
    if (m_links == Links::Replace && info.isSymLink()) {
        // Removing the link, not what it points to: the file is made anew.
        if (!QFile::remove(m_path)) {
            m_error = QFile(m_path).errorString();
            return false;
        }
        // The link is gone, so the target no longer exists and takes the QSaveFile route below.
        info = QFileInfo(m_path);
    }
    if (info.exists() && info.isDir()) {
        m_error = QStringLiteral("%1 is a folder").arg(m_path);
        return false;
    }
    if (info.exists() && !info.isFile()) {
        // A device or a pipe: renaming a temporary file over it would replace
        // the node itself, so it is written in place.
        m_direct = std::make_unique<QFile>(m_path);
        if (!m_direct->open(QIODevice::WriteOnly)) {
            m_error = m_direct->errorString();
            m_direct.reset();
            return false;
        }
        m_device = m_direct.get();
        return true;
    }
    m_save = std::make_unique<QSaveFile>(m_path);
    if (!m_save->open(QIODevice::WriteOnly)) {
        m_error = m_save->errorString();
        m_save.reset();
        return false;
    }
    m_device = m_save.get();
    return true;
}

bool OutputFile::write(const QByteArray& bytes)
{
    // After one failure every later write fails, so bytes never land after a gap.
    if (!m_device || !m_error.isEmpty())
        return false;
    if (m_device->write(bytes) != bytes.size()) {
        m_error = m_device->errorString();
        return false;
    }
    return true;
}

bool OutputFile::commit()
{
    if (!m_device) {
        // Keeps the message of a failed open() instead of replacing it.
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 is not open").arg(m_path);
        return false;
    }
    // A write failure cancels, so a regular target is never replaced by a partial copy.
    if (!m_error.isEmpty()) {
        cancel();
        return false;
    }
    bool ok = true;
    if (m_save) {
        ok = m_save->commit();
        if (!ok)
            m_error = m_save->errorString();
        m_save.reset();
    } else {
        ok = m_direct->flush();
        if (!ok)
            m_error = m_direct->errorString();
        m_direct->close();
        // close() can fail after a successful flush, so the device error is checked again here.
        if (ok && m_direct->error() != QFileDevice::NoError) {
            ok = false;
            m_error = m_direct->errorString();
        }
        m_direct.reset();
    }
    m_device = nullptr;
    return ok;
}

void OutputFile::cancel()
{
    if (m_save)
        m_save->cancelWriting();
    m_save.reset();
    m_direct.reset();
    m_device = nullptr;
}

QString OutputFile::errorString() const
{
    return m_error;
}

} // namespace ruvo
