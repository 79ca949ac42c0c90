#pragma once

#include "DesignerDocument.h"
#include "LabelCatalogue.h"
#include "LabelEdit.h"
#include "LabelField.h"
#include "LabelHeader.h"
#include "LabelStore.h"
#include "store/DbError.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QSqlDatabase>
#include <array>

namespace ruvo {

// A label format being designed: its name and size, its 320 field slots and
// what it may hold. Every edit is an undo step on the document's own stack;
// the format counts as changed while the stack is away from its clean state.
class LabelDocument : public DesignerDocument
{
    Q_OBJECT

public:
    explicit LabelDocument(QObject* parent = nullptr);

    int number() const { return m_number; }
    // False when the format has no D14 row; a save then writes only its fields.
    bool hasRow() const { return m_hasRow; }
    const LabelHeader& header() const { return m_header; }
    const LabelField& field(int number) const;
    LabelFieldKind kind(int number) const { return LabelField::kindOf(number); }
    // The field's sample text from the catalogue ("" when it has none).
    QString sample(int number) const;
    const LabelCatalogue& catalogue() const { return m_catalogue; }
    // The printed fields that the catalogue lists, in its order.
    QList<int> printedFields() const;

    // Load_label and LoadData: the format, its fields and the catalogue,
    // replacing what was open; the undo stack starts empty and clean.
    bool load(const QSqlDatabase& master, const QSqlDatabase& system, int number,
              const LabelCatalogue::TextOf& textOf, DbError& error);
    // Daten_sichern: the D14 row, and the format's D16 rows replaced by its
    // printed fields, in one transaction; on failure nothing is stored and
    // the format still counts as changed. A format saved elsewhere since it
    // was loaded is only overwritten when asked to.
    SaveOutcome Daten_sichern(const QSqlDatabase& master, const QDateTime& now = QDateTime::currentDateTime(),
                              bool overwrite = false)
    {
        return save(master, overwrite, now);
    }

    // Edits; each is one undo step or merges into the step before it.
    void changeField(int number, const LabelField& value, LabelEdit edit);
    void tick(int number);
    void untick(int number);
    // A drag's drop or an arrow key: the position as the boxes would store it.
    void moveField(int number, const QPoint& position);
    // A box of the field panel: a position box stores as a move does, the
    // others (rotation, parameter, F9 to F11) take the value as it is. A
    // field that is not on the label, or another edit, changes nothing.
    void editField(int number, LabelEdit edit, int value);
    void setName(const QString& name);
    // A size above the bound becomes the bound; true when it had to.
    bool setWidth(Dots width);
    bool setHeight(Dots height);
    // The scale of the preview for the format's height (twips per dot).
    int scale() const;

    // For the undo commands: set without a step of their own.
    void applyField(int number, const LabelField& value);
    void applyHeader(const LabelHeader& header);

Q_SIGNALS:
    void fieldChanged(int number);
    void headerChanged();
    void loaded();

protected:
    bool isUnchanged(const QSqlDatabase& db, bool& unchanged, DbError& error) override;
    bool writeRows(const QSqlDatabase& db, const QDateTime& now, DbError& error) override;
    bool rememberSaved(const QSqlDatabase& db, DbError& error) override;
    void afterSave() override;

private:
    void pushHeader(const LabelHeader& after, LabelEdit edit);
    LabelField tickedValues(int number) const;
    LabelField placed(int number, const QPoint& boxes) const;

    int m_number = 0;
    bool m_hasRow = false;
    QString m_stamp;      // the format row's change stamp as last read or written
    QString m_savedStamp; // what a save wrote, until its commit went through
    LabelHeader m_header;
    std::array<LabelField, LabelField::LastNumber + 1> m_fields{}; // by field number; 0 unused
    LabelCatalogue m_catalogue;
};

} // namespace ruvo
