/*
 * Keeps one logo's editing state and moves it between the database, picture files, the paint
 * program and the undo stack. Loading from the database or deleting resets the state and clears
 * the undo stack. Every other picture or name change goes through an undo command that calls back
 * into setPictureState or setNameState, and these emit the change signals. The protected overrides
 * are steps of the base class's save: the check, a comparison with the row as last read, the
 * write, reading back what was written, and afterSave, which makes that row the new reference.
 */
#include "LogoDocument.h"

#include "ChangeValue.h"
#include "LogoCommands.h"
#include "LogoStore.h"
#include "base/OutputFile.h"
#include "masterdata/PrinterLogo.h"

#include <QFileInfo>
#include <algorithm>

namespace ruvo {

namespace {

// A device or a pipe named as the target is written in place, never
// replaced; a file appears whole or not at all.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    OutputFile file(path);
    // Each step runs only if the one before succeeded; on any failure the file's own error text is
    // passed on.
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

LogoBitmap::Fault readPicture(const QString& path, QByteArray& bytes, QImage& image)
{
    const LogoBitmap::Fault fault = LogoBitmap::readFile(path, bytes);
    // The first fault, reading or decoding, is returned; the image is only filled when the bytes
    // were read.
    return fault != LogoBitmap::Fault::None ? fault : LogoBitmap::read(bytes, image);
}

} // namespace

LogoDocument::LogoDocument(int number, QObject* parent) : DesignerDocument(parent), m_number(number) {}

void LogoDocument::setName(const QString& name)
{
    // An unchanged name pushes no step, so the stack does not turn changed for nothing.
    if (name == m_name)
        return;
    undoStack()->push(new ChangeValue<LogoDocument, QString>(
        *this, [](LogoDocument& document, const QString& value) { document.setNameState(value); }, m_name,
        name, {}, {MergeId::LogoName, 0, 0, editRun()}));
}

void LogoDocument::setNameState(const QString& name)
{
    m_name = name;
    Q_EMIT nameChanged();
}

void LogoDocument::setPictureState(const LogoPicture& picture, const QString& fileName)
{
    m_picture = picture;
    m_fileName = fileName;
    // Any picture set here was made by this program, so the stored unreadable one no longer needs
    // keeping on save.
    m_unreadable = false;
    Q_EMIT pictureChanged();
}

bool LogoDocument::Load_DBImage(const QSqlDatabase& master, DbError* error)
{
    LogoStore::Row row;
    m_rowExists = LogoStore::find(master, m_number, row, error);
    m_picture = {};
    m_fileName.clear();
    m_name = m_rowExists ? row.name : QString();
    m_unreadable = false;
    // An undecodable stored picture leaves the shown picture empty but marks it unreadable, so
    // writeRows keeps the stored bytes.
    if (m_rowExists && !row.picture.isEmpty()) {
        QImage image;
        if (LogoBitmap::read(row.picture, image) == LogoBitmap::Fault::None)
            m_picture = {row.picture, image};
        else
            m_unreadable = true;
    }
    m_noPictureYet = row.picture.isEmpty();
    m_savedNumber = m_number;
    m_savedRow = m_rowExists ? row : LogoStore::Row{};
    // Clearing the stack stops undo from carrying the previous logo's pictures into this one.
    undoStack()->clear();
    Q_EMIT nameChanged();
    Q_EMIT pictureChanged();
    return m_rowExists;
}

LogoBitmap::Fault LogoDocument::Load_BMP(const QString& path)
{
    QByteArray bytes;
    QImage image;
    if (const auto fault = readPicture(path, bytes, image); fault != LogoBitmap::Fault::None)
        return fault;
    // Bitmap bytes are kept as read; other formats are rebuilt from the decoded image.
    const LogoPicture picture =
        LogoBitmap::looksLikeBmp(bytes) ? LogoPicture{bytes, image} : LogoPicture::fromImage(image);
    undoStack()->push(new LogoPictureChange(*this, QFileInfo(path).fileName(), picture, path.trimmed()));
    return LogoBitmap::Fault::None;
}

void LogoDocument::importPicture(const QImage& prepared, const QString& fileName)
{
    undoStack()->push(new LogoPictureChange(*this, QFileInfo(fileName).fileName(),
                                            LogoPicture::fromMonoImage(prepared), fileName));
}

void LogoDocument::replacePicture(const QImage& image, const QString& stepText)
{
    undoStack()->push(new LogoPictureChange(*this, stepText, LogoPicture::fromImage(image), m_fileName));
}

QImage LogoDocument::paintStart() const
{
    if (hasPicture())
        return m_picture.image;
    QImage area(EmptyArea, EmptyArea, QImage::Format_RGB32);
    area.fill(Qt::white);
    return area;
}

LogoBitmap::Fault LogoDocument::takePaintResult(const QString& path, const LogoConversion::Progress& progress)
{
    QByteArray bytes;
    QImage image;
    if (const auto fault = readPicture(path, bytes, image); fault != LogoBitmap::Fault::None)
        return fault;
    // A stopped conversion still becomes a step, with the rows done so far converted.
    LogoConversion::Convert2BW(image, progress);
    undoStack()->push(
        new LogoPictureChange(*this, QFileInfo(path).fileName(), LogoPicture::fromImage(image), {}));
    m_noPictureYet = false;
    return LogoBitmap::Fault::None;
}

int LogoDocument::numberCheck(int number)
{
    // The empty number is tested before the range, so it gets its own refusal although -1 is out
    // of range too.
    if (number == NoNumber)
        return 1604;
    if (number < 1 || number > MaxNumber)
        return 5261;
    // The printer's own logos are not edited here, whichever way the number came.
    if (PrinterLogo::isPrinters(number))
        return 4618;
    return 0;
}

int LogoDocument::nameCheck(const QString& name)
{
    // Line and paragraph separators count as well as control characters; an empty name passes, as
    // writeRows gives it a default.
    const bool control = std::any_of(name.begin(), name.end(), [](QChar c) {
        const QChar::Category category = c.category();
        return category == QChar::Other_Control || category == QChar::Separator_Line ||
               category == QChar::Separator_Paragraph;
    });
    return control ? 5262 : 0;
}

int LogoDocument::saveCheck() const
{
    if (const int refusal = numberCheck(m_number); refusal != 0)
        return refusal;
    if (const int refusal = nameCheck(m_name); refusal != 0)
        return refusal;
    // The checks run in this order and the first failure wins: a 16 x 10 picture is refused for
    // its height before its width is looked at, and a 0 x 0 picture passes all size checks.
    if (height() % 8 != 0)
        return 1125;
    if (width() % 8 != 0)
        return 1127;
    if (width() > LogoConversion::MaxWidth)
        return 1126;
    return 0;
}

bool LogoDocument::isUnchanged(const QSqlDatabase& db, bool& unchanged, DbError& error)
{
    // After a change of number the saved row belongs to another logo, so there is nothing to
    // compare and the save goes ahead.
    if (m_number != m_savedNumber) {
        unchanged = true;
        return true;
    }
    LogoStore::Row row;
    if (!LogoStore::find(db, m_number, row, &error) && error.isError())
        return false;
    // A difference from the row read or last saved means the row was saved elsewhere in the
    // meantime.
    unchanged = row == m_savedRow;
    return true;
}

bool LogoDocument::writeRows(const QSqlDatabase& db, const QDateTime& now, DbError& error)
{
    LogoStore::Values values;
    values.number = m_number;
    // A blank name is stored as the default, for logo 7 "Logo 7".
    values.name = m_name.trimmed().isEmpty() ? QStringLiteral("Logo %1").arg(m_number) : m_name;
    values.picture = m_picture.bitmap;
    values.height = height();
    values.width = width();
    // A stored picture this program cannot read is never replaced by nothing.
    values.keepPicture = m_unreadable;
    return LogoStore::write(db, values, now, &error);
}

bool LogoDocument::rememberSaved(const QSqlDatabase& db, DbError& error)
{
    // Cleared first so a failed read does not leave an earlier row to become the reference.
    m_writtenRow = {};
    return LogoStore::find(db, m_number, m_writtenRow, &error);
}

void LogoDocument::afterSave()
{
    m_savedNumber = m_number;
    m_savedRow = m_writtenRow;
    // The name is taken from the row, so a blank name now shows the stored default.
    m_name = m_writtenRow.name;
    m_rowExists = true;
    Q_EMIT nameChanged();
}

LogoDocument::SaveResult LogoDocument::deleteLogo(const QSqlDatabase& master, const QDateTime& now)
{
    // Only the number is checked; name and size do not matter for emptying the picture.
    const int refusal = numberCheck(m_number);
    if (refusal != 0)
        return SaveOutcome::refused(refusal);
    DbError error;
    LogoStore::Row after;
    if (!LogoStore::clearPicture(master, m_number, now, &error, &after))
        return SaveOutcome::failed(error);
    m_savedNumber = m_number;
    // The emptied row becomes the reference, so a following save does not take this delete for a
    // save made elsewhere.
    m_savedRow = after;
    m_picture = {};
    m_fileName.clear();
    m_unreadable = false;
    m_noPictureYet = true;
    undoStack()->clear();
    Q_EMIT pictureChanged();
    return {};
}

QString LogoDocument::exportName() const
{
    // A copy, because QString::replace changes its string in place: "My logo" gives "My_logo".
    QString name = m_name;
    return name.replace(u' ', u'_');
}

bool LogoDocument::exportTo(const QString& path, QString* error) const
{
    // The stored bitmap bytes are written as they are, not re-encoded from the image.
    return writeWhole(path, m_picture.bitmap, error);
}

bool LogoDocument::writeScratch(const QString& path, const QImage& image, QString* error) const
{
    return writeWhole(path, LogoBitmap::toBmp(image), error);
}

} // namespace ruvo
