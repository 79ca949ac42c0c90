#pragma once

#include "DesignerDocument.h"
#include "LogoConversion.h"
#include "LogoPicture.h"
#include "LogoStore.h"
#include "printer/LogoBitmap.h"
#include "store/DbError.h"

#include <QDateTime>
#include <QObject>
#include <QSqlDatabase>

namespace ruvo {

// One logo being edited: number, name, picture and the file it came from.
// Every change is a step on the undo stack; "changed" means the stack is not
// at its clean state. Nothing reaches the database before save().
class LogoDocument : public DesignerDocument
{
    Q_OBJECT

public:
    static constexpr int NoNumber = -1; // the number box is empty
    static constexpr int MaxNumber = 99; // two digits
    static constexpr int MaxNameLength = 20;
    // A logo without picture is shown as an empty area of this size.
    static constexpr int EmptyArea = 80;

    explicit LogoDocument(int number = NoNumber, QObject* parent = nullptr);

    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }
    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const QString& fileName() const { return m_fileName; }
    const LogoPicture& picture() const { return m_picture; }
    // The size the boxes show and a save stores: 0 x 0 without a picture.
    int height() const { return m_picture.height(); }
    int width() const { return m_picture.width(); }
    bool hasPicture() const { return !m_picture.isEmpty(); }
    // True while the logo's row has no picture and no paint run gave it one.
    bool noPictureYet() const { return m_noPictureYet; }
    bool rowExists() const { return m_rowExists; }
    // The stored picture could not be decoded; it is kept as it is.
    bool storedPictureUnreadable() const { return m_unreadable; }

    // Reads the logo's row; without one there is no picture and saving adds
    // the row. The undo stack starts anew.
    bool Load_DBImage(const QSqlDatabase& master, DbError* error = nullptr);

    // Reads a picture file in any format Qt's readers take. A bitmap keeps
    // its bytes as they are; other formats become a 24-bit bitmap. On a fault
    // nothing changes.
    LogoBitmap::Fault Load_BMP(const QString& path);

    // A picture from outside after the import options (pure black and white,
    // stored one bit a dot), with the name of its file.
    void importPicture(const QImage& prepared, const QString& fileName);

    // A picture edited here: a stroke of the pixel editor, a new canvas size.
    void replacePicture(const QImage& image, const QString& stepText);

    // The picture the paint program left in path: converted by the black
    // rule and taken as one undo step, the file name cleared. On a fault
    // nothing changes.
    LogoBitmap::Fault takePaintResult(const QString& path, const LogoConversion::Progress& progress = {});

    // The picture the paint program starts on: a white area when there is none.
    QImage paintStart() const;

    // The text number of the first check a save fails, 0 when all pass.
    int saveCheck() const;
    // The text number why a logo of this number cannot be saved or deleted,
    // 0 when it can: logos 1 to 10 are the printer's, 0 is none.
    static int numberCheck(int number);
    // The text number why a name cannot be stored, 0 when it can: a line
    // break or a control character would break the rows it is listed in.
    static int nameCheck(const QString& name);

    // What save() answers: checks, then the row written in one transaction;
    // the name left empty becomes "Logo " and the number. Refused or failed,
    // the database is unchanged.
    using SaveResult = SaveOutcome;

    // Empties the picture of the row (size 0 x 0, marked as changed); the row
    // stays. Refused for a number that cannot be saved either.
    SaveResult deleteLogo(const QSqlDatabase& master, const QDateTime& now = QDateTime::currentDateTime());

    // The file name an export proposes: the name, blanks replaced by "_".
    QString exportName() const;
    // Writes the shown picture as a bitmap file, completely or not at all; a
    // device or a pipe is written in place, never replaced, its errors reported.
    bool exportTo(const QString& path, QString* error = nullptr) const;
    // Writes the picture (or the start area of a paint run) to a scratch file.
    bool writeScratch(const QString& path, const QImage& image, QString* error = nullptr) const;

Q_SIGNALS:
    void pictureChanged();
    void nameChanged();

protected:
    int saveRefusal() const override { return saveCheck(); }
    bool isUnchanged(const QSqlDatabase& db, bool& unchanged, DbError& error) override;
    bool writeRows(const QSqlDatabase& db, const QDateTime& now, DbError& error) override;
    bool rememberSaved(const QSqlDatabase& db, DbError& error) override;
    void afterSave() override;

private:
    friend class LogoPictureChange;
    void setPictureState(const LogoPicture& picture, const QString& fileName);
    void setNameState(const QString& name);

    int m_number;
    QString m_name;
    QString m_fileName;
    LogoPicture m_picture;
    bool m_noPictureYet = true;
    bool m_rowExists = false;
    bool m_unreadable = false;
    // The row as read or last saved, to notice a save elsewhere; it belongs
    // to m_savedNumber, and a logo given another number has nothing to compare.
    int m_savedNumber = NoNumber;
    LogoStore::Row m_savedRow;
    LogoStore::Row m_writtenRow; // what a save wrote, until its commit went through
};

} // namespace ruvo
