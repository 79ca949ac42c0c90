#pragma once

#include <QGroupBox>
#include <functional>

class QLabel;
class QLineEdit;

namespace ruvo {

class FieldBehaviour;
class LabelDocument;

// The label's own data: its name, and its width and height in dots with
// their millimetres. Sizes are taken when their box is left; one above the
// printer's bound becomes the bound with a beep and the box keeps the focus.
class LabelDataGroup : public QGroupBox
{
    Q_OBJECT

public:
    using TextOf = std::function<QString(int)>;

    LabelDataGroup(LabelDocument& document, const TextOf& textOf, FieldBehaviour& behaviour,
                   QWidget* parent = nullptr);

    // While loading, what the boxes show is no edit.
    void setLoading(bool loading) { m_loading = loading; }
    // The document's values into the boxes.
    void showHeader();
    // A size typed but not yet taken (a toolbar button takes no focus).
    void takePending();

    QLineEdit* nameBox() const { return m_name; }
    QLineEdit* widthBox() const { return m_width; }
    QLineEdit* heightBox() const { return m_height; }

private:
    QLineEdit* addSize(const char* name, int caption, QLabel** mm);
    void takeSize(QLineEdit* box, bool height);

    LabelDocument& m_document;
    TextOf m_textOf;
    FieldBehaviour& m_behaviour;
    bool m_loading = true;
    QLineEdit* m_name;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QLabel* m_widthMm = nullptr;
    QLabel* m_heightMm = nullptr;
};

} // namespace ruvo
