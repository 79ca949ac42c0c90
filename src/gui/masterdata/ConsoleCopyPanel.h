#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace ruvo {

class FieldBehaviour;

// The two copy panels above the console's grid: one copies a label format
// to a free number, the other an article, recipe or note to a number the
// user types. Only one shows at a time; what a copy does is the console's.
class ConsoleCopyPanel : public QWidget
{
    Q_OBJECT

public:
    using TextSource = std::function<QString(int number)>;

    ConsoleCopyPanel(TextSource text, FieldBehaviour* behaviour, QWidget* parent = nullptr);

    // Offers the label format source for copying to one of targets.
    void showLabelCopy(const QString& source, const QList<int>& targets);
    // Offers the row source for copying; the captions are text numbers.
    void showRecordCopy(const QString& source, int title, int from, int to);
    void hidePanels();
    void focusRecordTarget();

    QString labelSource() const;
    int labelTarget() const;
    QString recordSource() const;
    QString recordTarget() const;

Q_SIGNALS:
    void labelCopyRequested();
    void recordCopyRequested();

private:
    QFrame* addPanel(const char* name, QLabel*& title, QLabel*& fromLabel, QLineEdit*& from, QLabel*& toLabel,
                     QWidget* to, void (ConsoleCopyPanel::*copyRequested)());

    TextSource m_text;
    QFrame* m_labelPanel;
    QLineEdit* m_labelFrom = nullptr;
    QComboBox* m_labelTo;
    QFrame* m_recordPanel;
    QLabel* m_recordTitle = nullptr;
    QLabel* m_recordFromLabel = nullptr;
    QLabel* m_recordToLabel = nullptr;
    QLineEdit* m_recordFrom = nullptr;
    QLineEdit* m_recordTo;
};

} // namespace ruvo
