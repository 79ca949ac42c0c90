#pragma once

#include "base/Dots.h"
#include "designers/LabelCatalogue.h"
#include "designers/LabelEdit.h"
#include "designers/LabelField.h"

#include <QGroupBox>
#include <functional>

class QButtonGroup;
class QComboBox;
class QFormLayout;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace ruvo {

class FieldBehaviour;

// The panel of field data: position, rotation, character set, logo,
// barcode height and the dimensions of lines and boxes, each shown only
// for the kind of field it belongs to. It shows a field and reports what
// the user changes; the document decides what that means.
class LabelFieldPanel : public QGroupBox
{
    Q_OBJECT

public:
    using TextOf = std::function<QString(int)>;

    LabelFieldPanel(const TextOf& textOf, FieldBehaviour& behaviour, QWidget* parent = nullptr);

    void setChoices(const LabelCatalogue& catalogue);
    // The X and Y boxes reach to the label's width and height.
    void setLimits(Dots width, Dots height);
    // Disp_Parameter: the field's values, or zeros and nothing more when it is not printed.
    void showField(LabelFieldKind kind, const LabelField& field);
    // The position a drag shows as it goes.
    void showPosition(const QPoint& dots);
    QPoint position() const;

    QSpinBox* xBox() const { return m_x; }
    QSpinBox* yBox() const { return m_y; }
    QComboBox* characterSets() const { return m_sets; }
    QComboBox* logos() const { return m_logos; }
    QComboBox* barcodeHeights() const { return m_heights; }
    QRadioButton* rotation(int r) const;
    QSpinBox* lengthBox() const { return m_length; }
    QSpinBox* widthBox() const { return m_width; }
    QSpinBox* thicknessBox() const { return m_thickness; }

Q_SIGNALS:
    void edited(ruvo::LabelEdit edit, int value);
    // A box was left: what is typed next is an edit of its own.
    void boxLeft();

private:
    QSpinBox* addBox(const char* name, int caption, int minimum, int maximum, LabelEdit edit, QLabel** label);
    QComboBox* addList(const char* name, int caption, LabelEdit edit, QLabel** label);
    void fillList(QComboBox* list, const QList<LabelChoice>& choices);
    void selectChoice(QComboBox* list, const QList<LabelChoice>& choices, int value);
    void setShown(QWidget* control, QLabel* label, bool shown);
    void evenColumns();

    TextOf m_textOf;
    FieldBehaviour& m_behaviour;
    bool m_showing = false;
    LabelFieldKind m_kind = LabelFieldKind::Text;
    QList<LabelChoice> m_setChoices;
    QList<LabelChoice> m_logoChoices;
    QList<LabelChoice> m_heightChoices;

    QSpinBox* m_x;
    QSpinBox* m_y;
    QGroupBox* m_rotationGroup;
    QButtonGroup* m_rotations;
    QComboBox* m_sets;
    QComboBox* m_logos;
    QComboBox* m_heights;
    QSpinBox* m_length;
    QSpinBox* m_width;
    QSpinBox* m_thickness;
    QList<QLabel*> m_captions;
    QList<QWidget*> m_controls;
    QLabel* m_setsLabel = nullptr;
    QLabel* m_logosLabel = nullptr;
    QLabel* m_heightsLabel = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLabel* m_widthLabel = nullptr;
    QLabel* m_thicknessLabel = nullptr;
    QFormLayout* m_form;
};

} // namespace ruvo
