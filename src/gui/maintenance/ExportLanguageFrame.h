#pragma once

#include <QGroupBox>
#include <functional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace ruvo {

// The frame "Select Export-Language" of the resource editor: nine entries
// "i Language i+1", the path of the file being written and its progress.
class ExportLanguageFrame : public QGroupBox
{
    Q_OBJECT

public:
    using TextOf = std::function<QString(int)>;

    ExportLanguageFrame(const TextOf& textOf, QWidget* parent = nullptr);

    // Shows the frame in the middle of its parent with the first entry
    // chosen; the button that starts the work carries action.
    void open(const QString& action);
    // The number before the first blank of the chosen entry, plus 1.
    int chosenLanguage() const;

    void showPath(const QString& path);
    void showProgress(int done, int total);

    QListWidget* languages() const { return m_languages; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* cancelButton() const { return m_cancel; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* path() const { return m_path; }

Q_SIGNALS:
    // The button that starts the work was pressed for a language.
    void exportRequested(int language);

private:
    void centre();

    QListWidget* m_languages;
    QLabel* m_path;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    QPushButton* m_export;
};

} // namespace ruvo
