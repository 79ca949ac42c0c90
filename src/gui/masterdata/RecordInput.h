#pragma once

#include "base/LocaleSeparators.h"
#include "masterdata/FieldLists.h"
#include "masterdata/FieldTypes.h"
#include "masterdata/RecordField.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>

class QWidget;

namespace ruvo {

// Where the inputs of a record form take their lists and sizes from.
struct RecordInputSources
{
    QSqlDatabase master;
    QSqlDatabase system;
    FieldLists::TextOf textOf;
    LocaleSeparators separators;
    double dotsPerInch = 96;
};

// One control of the record editor, built for its field's type, and the text
// it stands for in the form (see RecordForm): what the form loads is put in
// with setText, what is saved is read with text.
class RecordInput : public QObject
{
    Q_OBJECT

public:
    using Control = FieldTypes::Control;

    RecordInput(const RecordField& field, const RecordInputSources& sources, QWidget* parent);

    QWidget* widget() const { return m_widget; }
    Control control() const { return m_control; }
    const RecordField& field() const { return m_field; }

    QString text() const;
    void setText(const QString& text);

    // Date pickers: an empty date is shown as a blank, which the earliest
    // selectable date stands for.
    void setDateRange(const QDate& earliest, const QDate& latest);
    QDate date() const;

Q_SIGNALS:
    void changed();

private:
    QWidget* createTextBox();
    QWidget* createRichText();
    QWidget* createList(const RecordInputSources& sources);
    QWidget* createCheckList(const RecordInputSources& sources);
    QWidget* createDatePicker();
    QWidget* createTimePicker();
    int pixels(int twips) const;

    RecordField m_field;
    Control m_control;
    double m_dotsPerInch;
    QList<ListEntry> m_entries;
    QWidget* m_widget = nullptr;
};

} // namespace ruvo
