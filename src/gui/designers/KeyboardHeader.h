#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;

namespace ruvo {

struct KeyboardType;

// The header row of the keyboard designer: the keyboard's number and type
// (or the choice of a type for a new keyboard), its name, and the number of
// the key under the pointer in blue.
class KeyboardHeader : public QWidget
{
    Q_OBJECT

public:
    using TextOf = std::function<QString(int)>;

    explicit KeyboardHeader(const TextOf& text, QWidget* parent = nullptr);

    // A new keyboard: the types to choose from and the number it will get.
    void showNew(const QList<KeyboardType>& types, int number);
    // An existing keyboard: number (two digits) and type cannot be changed.
    void showKeyboard(int number, int type, const QString& name);
    void setName(const QString& name);
    // The number a key is shown with; 0 empties the box.
    void showKey(int shownNumber);

    int number() const;
    int chosenType() const; // -1 without a choice
    QString name() const;
    QComboBox* typeChoice() const { return m_typeChoice; }
    QLineEdit* nameBox() const { return m_name; }
    QLineEdit* keyNumberBox() const { return m_keyNumber; }

Q_SIGNALS:
    void nameEdited(const QString& name);
    // The name box lost the focus or took Return: the typing run ends.
    void nameLeft();

private:
    QLineEdit* m_number;
    QLineEdit* m_type;
    QComboBox* m_typeChoice;
    QLineEdit* m_name;
    QLineEdit* m_keyNumber;
};

} // namespace ruvo
