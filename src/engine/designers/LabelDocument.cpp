/*
 * Holds the open label format and turns each user edit into an undo command on the document's own
 * stack. load fills the header, the 320 field slots and the catalogue from the databases, then
 * marks the stack clean. Field edits go through changeField and header edits through pushHeader;
 * each pushes a ChangeValue whose apply step calls applyField or applyHeader, which set the value
 * and emit fieldChanged or headerChanged. For saving, rememberSaved reads the row's stamp into
 * m_savedStamp, and only afterSave copies it into m_stamp.
 */
#include "LabelDocument.h"

#include "ChangeValue.h"
#include "LabelGeometry.h"
#include "LabelStore.h"

#include <algorithm>

namespace ruvo {

namespace {

// A new line runs across the label, a new box frames its top: something the
// user sees at once and can then shape.
constexpr int NewLineThickness = 2;
constexpr int NewBoxHeight = 80;
constexpr int NewBoxThickness = 2;

// A shared default slot, so field() can return a reference for any number without touching
// m_fields.
const LabelField& emptyField()
{
    static const LabelField empty;
    return empty;
}

} // namespace

LabelDocument::LabelDocument(QObject* parent) : DesignerDocument(parent) {}

const LabelField& LabelDocument::field(int number) const
{
    // Numbers outside 1..320 get the empty field instead of indexing the array.
    return LabelField::isInRange(number) ? m_fields[number] : emptyField();
}

QString LabelDocument::sample(int number) const
{
    const LabelFieldDefinition* def = m_catalogue.definition(number);
    return def ? def->sample : QString();
}

QList<int> LabelDocument::printedFields() const
{
    QList<int> numbers;
    // Walks the catalogue's definitions, not the slots, so a present slot the catalogue does not
    // list is left out and the order is the catalogue's.
    for (const LabelFieldDefinition& def : m_catalogue.definitions()) {
        if (m_fields[def.number].present)
            numbers << def.number;
    }
    return numbers;
}

int LabelDocument::scale() const
{
    return LabelGeometry::scaleFor(m_header.height);
}

bool LabelDocument::load(const QSqlDatabase& master, const QSqlDatabase& system, int number,
                         const LabelCatalogue::TextOf& textOf, DbError& error)
{
    // The slots are reset first, so a slot with no stored row stays empty, not left over from the
    // format open before.
    undoStack()->clear();
    m_number = number;
    m_fields.fill(LabelField{});
    // The && chain stops at the first failure, yet the stack is still marked clean and loaded is
    // emitted, so views show whatever was read up to that point.
    bool ok = LabelStore::readHeader(master, number, m_header, m_hasRow, m_stamp, error) &&
              m_catalogue.load(system, master, textOf, error) &&
              LabelStore::readFields(
                  master, number, [this](int n, const LabelField& f) { m_fields[n] = f; }, error);
    undoStack()->setClean();
    Q_EMIT loaded();
    return ok;
}

bool LabelDocument::isUnchanged(const QSqlDatabase& db, bool& unchanged, DbError& error)
{
    QString found;
    if (!LabelStore::currentStamp(db, m_number, found, error))
        return false;
    // A stamp that differs from the one read at load or the last save means the format was written
    // elsewhere in between.
    unchanged = found == m_stamp;
    return true;
}

bool LabelDocument::writeRows(const QSqlDatabase& db, const QDateTime& now, DbError& error)
{
    return LabelStore::writeRows(
        db, m_number, m_header, m_catalogue, [this](int n) -> const LabelField& { return field(n); }, now,
        error);
}

bool LabelDocument::rememberSaved(const QSqlDatabase& db, DbError& error)
{
    // The stamp is kept apart from m_stamp, so a save that fails later still compares against the
    // old stamp next time.
    return LabelStore::currentStamp(db, m_number, m_savedStamp, error);
}

void LabelDocument::afterSave()
{
    m_stamp = m_savedStamp;
}

void LabelDocument::applyField(int number, const LabelField& value)
{
    if (!LabelField::isInRange(number))
        return;
    m_fields[number] = value;
    Q_EMIT fieldChanged(number);
}

void LabelDocument::applyHeader(const LabelHeader& header)
{
    m_header = header;
    Q_EMIT headerChanged();
}

void LabelDocument::changeField(int number, const LabelField& value, LabelEdit edit)
{
    // An edit that leaves the value as it is pushes no step, so the stack gets no empty entries.
    if (!LabelField::isInRange(number) || value == m_fields[number])
        return;
    using Change = ChangeValue<LabelDocument, LabelField>;
    // Mergeable edits carry a key of field number, edit kind and the current run; moves, ticks and
    // rotations get an empty Merge.
    const Change::Merge merge = mergesInRun(edit)
                                    ? Change::Merge{MergeId::LabelField, number, int(edit), editRun()}
                                    : Change::Merge{};
    // The lambda captures number, so undo and redo write the same slot; the step's text is the
    // number padded to three digits, e.g. field 7 gives "007".
    undoStack()->push(new Change(
        *this, [number](LabelDocument& document, const LabelField& v) { document.applyField(number, v); },
        m_fields[number], value, QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')), merge));
}

LabelField LabelDocument::tickedValues(int number) const
{
    LabelField value = m_fields[number];
    value.present = true;
    value.x = 0;
    value.y = 0;
    switch (kind(number)) {
    case LabelFieldKind::Logo:
        // A logo takes the first logo choice, replacing any earlier parameter; with no logos it
        // gets 0.
        value.parameter = m_catalogue.logoChoices().isEmpty() ? 0 : m_catalogue.logoChoices().first().number;
        break;
    case LabelFieldKind::Barcode:
        value.parameter = value.parameter.value_or(0);
        break;
    case LabelFieldKind::Line:
        // Only a line without dimensions gets defaults: on a 432-dot-wide label, length 432 and
        // thickness 2.
        if (value.f9 == 0 && value.f10 == 0) {
            value.f9 = m_header.width.value();
            value.f10 = NewLineThickness;
        }
        // A line also gets the first character set when its parameter is empty.
        [[fallthrough]];
    case LabelFieldKind::Text:
        if (!value.parameter) {
            const QList<LabelChoice>& sets = m_catalogue.characterSets();
            value.parameter = sets.isEmpty() ? 0 : sets.first().number;
        }
        break;
    case LabelFieldKind::Box:
        // An unshaped box frames the label's top: 80 dots high, the label's width, 2 dots thick.
        if (value.f9 == 0 && value.f10 == 0 && value.f11 == 0) {
            value.f9 = NewBoxHeight;
            value.f10 = m_header.width.value();
            value.f11 = NewBoxThickness;
        }
        if (!value.parameter)
            value.parameter = 0;
        break;
    }
    return value;
}

void LabelDocument::tick(int number)
{
    if (!LabelField::isInRange(number) || m_fields[number].present)
        return;
    changeField(number, tickedValues(number), LabelEdit::Tick);
}

void LabelDocument::untick(int number)
{
    if (!LabelField::isInRange(number) || !m_fields[number].present)
        return;
    // The printed values go; a line's or a box's dimensions stay for the next tick.
    LabelField value = m_fields[number];
    value.x = 0;
    value.y = 0;
    value.rotation = 0;
    value.parameter.reset();
    value.present = false;
    // Untick uses the Tick kind, so neither a tick nor an untick ever merges with another step.
    changeField(number, value, LabelEdit::Tick);
}

LabelField LabelDocument::placed(int number, const QPoint& boxes) const
{
    LabelField value = m_fields[number];
    // Only x and y change; storedPosition reads the field's rotation and kind at the current
    // scale.
    const QPoint stored = LabelGeometry::storedPosition(kind(number), value, scale(), boxes.x(), boxes.y());
    value.x = stored.x();
    value.y = stored.y();
    return value;
}

void LabelDocument::moveField(int number, const QPoint& position)
{
    if (!LabelField::isInRange(number))
        return;
    changeField(number, placed(number, position), LabelEdit::Move);
}

void LabelDocument::editField(int number, LabelEdit edit, int value)
{
    if (!LabelField::isInRange(number) || !m_fields[number].present)
        return;
    LabelField field = m_fields[number];
    switch (edit) {
    case LabelEdit::X:
        // Position boxes go through placed, so a typed X of -5 on an unturned text stores 0, as a
        // move would.
        field = placed(number, QPoint(value, field.y));
        break;
    case LabelEdit::Y:
        field = placed(number, QPoint(field.x, value));
        break;
    case LabelEdit::Rotation:
        field.rotation = value;
        break;
    case LabelEdit::Parameter:
        field.parameter = value;
        break;
    case LabelEdit::F9:
        field.f9 = value;
        break;
    case LabelEdit::F10:
        field.f10 = value;
        break;
    case LabelEdit::F11:
        field.f11 = value;
        break;
    // Move, Tick, Name, Width and Height are not box edits of a field and change nothing.
    default:
        return;
    }
    changeField(number, field, edit);
}

void LabelDocument::pushHeader(const LabelHeader& after, LabelEdit edit)
{
    if (after == m_header)
        return;
    using Change = ChangeValue<LabelDocument, LabelHeader>;
    // Header steps always carry a merge key with field 0 and the edit kind; the step's text is the
    // new name.
    undoStack()->push(new Change(*this, &LabelDocument::applyHeader, m_header, after, after.name,
                                 {MergeId::LabelHeader, 0, int(edit), editRun()}));
}

void LabelDocument::setName(const QString& name)
{
    LabelHeader after = m_header;
    after.name = name;
    pushHeader(after, LabelEdit::Name);
}

bool LabelDocument::setWidth(Dots width)
{
    LabelHeader after = m_header;
    // A width of 900 stores 832 and returns true, even when the header was already 832 and no step
    // is pushed.
    after.width = std::min(width, LabelHeader::MaxWidth);
    pushHeader(after, LabelEdit::Width);
    return width > LabelHeader::MaxWidth;
}

bool LabelDocument::setHeight(Dots height)
{
    LabelHeader after = m_header;
    after.height = std::min(height, LabelHeader::MaxHeight);
    pushHeader(after, LabelEdit::Height);
    return height > LabelHeader::MaxHeight;
}

} // namespace ruvo
