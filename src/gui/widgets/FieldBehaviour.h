#pragma once

#include "base/LocaleSeparators.h"

#include <QColor>
#include <QObject>

class QKeyEvent;
class QWidget;

namespace ruvo {

struct WorkstationSettings;

// How every input of the editor behaves, in one place: the field with the
// focus is highlighted with its text selected, it is reformatted by its type
// tag when it is left, Enter moves on to the next field, and numeric fields
// take only digits and the locale's decimal point. A view attaches its
// inputs to one of these; the rules themselves are the engine's FieldInput.
class FieldBehaviour : public QObject
{
    Q_OBJECT

public:
    enum class KeyFilter
    {
        EnterToTab,
        DigitsOnly,
        DecimalInput,
        MoneyInput,
        UpperCaseKey,
        ByFieldType // the keys the catalogue's field type in the tag takes
    };

    // Colours come from the settings as they are when the call is made.
    explicit FieldBehaviour(const WorkstationSettings& settings, QObject* parent = nullptr);

    // Separators of the user's locale unless a test gives others.
    void setSeparators(const LocaleSeparators& separators) { m_separators = separators; }
    const LocaleSeparators& separators() const { return m_separators; }

    // tag: the field type ("0", "11", "18", "25" ...), empty for plain text.
    void attach(QWidget* input, const QString& tag = {}, KeyFilter filter = KeyFilter::EnterToTab);

    static QString tag(const QWidget* input);

    // The colour to give back on leaving; the field now shows highlight.
    QColor EnterField(QWidget* input);
    void LeaveField(QWidget* input, const QColor& restore);

    // mode: the record editor's mode (0 existing record, 1 and 3 new record).
    void SetFieldLock(QWidget* input, bool locked, bool lockedWhenNew, int mode);

    // A hosted view takes the whole client area of the window it sits in.
    static void FillClientArea(QWidget* view);

    // Colours as the settings file keeps them: red in the low byte.
    static QColor colorFromSetting(quint32 value);

    static QColor background(const QWidget* input);
    static void setBackground(QWidget* input, const QColor& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filterKey(QWidget* input, QKeyEvent* event);

    QColor m_highlight;
    QColor m_locked;
    LocaleSeparators m_separators;
};

} // namespace ruvo
