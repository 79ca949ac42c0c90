#pragma once

#include <QGroupBox>
#include <functional>

class QLabel;
class QPushButton;

namespace ruvo {

// The frame shown while the scale fetches Output.txt over the LBS cable:
// how to start the fetch on the scale, OK once it is done, or cancel.
class LbsFrame : public QGroupBox
{
    Q_OBJECT

public:
    using TextOf = std::function<QString(int)>;

    explicit LbsFrame(const TextOf& text, QWidget* parent = nullptr);

    // Back to the instructions, ready for a new fetch.
    void reset();
    // The text that the data went over.
    void showDelivered();

    QLabel* message() const { return m_message; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void confirmed();
    void cancelled();

private:
    TextOf m_textOf;
    QLabel* m_message;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace ruvo
