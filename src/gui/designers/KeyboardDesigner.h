#pragma once

#include "gui/frame/EndGuard.h"
#include "gui/widgets/FileDialog.h"
#include "masterdata/EditorRequest.h"

#include <QWidget>
#include <functional>

class QAction;
class QActionGroup;
class QComboBox;
class QLineEdit;
class QScrollArea;
class QTabWidget;
class QToolBar;

namespace ruvo {

class DesignerFrame;

class AppContext;
class KeyboardArticleList;
class KeyboardDocument;
class KeyboardHeader;
class KeyboardKeyArea;
class ViewHost;

// The keyboard designer: the keys of one keyboard of D91 on their levels,
// the articles that are on no key yet, dragging an article onto a key and
// clearing a key with the right mouse button, saving, undo and redo, and a
// printable key overlay. For a new keyboard it first asks the type and the
// name. The rules are KeyboardDocument's; this shows them.
class KeyboardDesigner : public QWidget, public EndGuard
{
    Q_OBJECT

public:
    // A yes/no question; true for yes.
    using Question = std::function<bool(QWidget* parent, const QString& caption, const QString& text)>;
    using FileChooser = FileDialog::Chooser;

    KeyboardDesigner(AppContext& context, ViewHost& host, const EditorRequest& request,
                     EditorRequest::Mode mode, QWidget* parent = nullptr);
    ~KeyboardDesigner() override;

    void setHelp(std::function<void()> help) { m_help = std::move(help); }
    void setQuestion(Question question) { m_ask = std::move(question); }
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // Closing this window (the program) with changes asks first, as leaving does.
    bool mayEndProgram(QWidget* window) override;

    KeyboardDocument& document() const { return *m_document; }
    KeyboardKeyArea* keyArea() const { return m_keys; }
    KeyboardArticleList* articleList() const { return m_articles; }
    QToolBar* toolBar() const;
    DesignerFrame* frame() const { return m_frame; }
    QAction* action(const QString& name) const;
    KeyboardHeader* header() const { return m_header; }
    QComboBox* typeChoice() const;
    QLineEdit* nameBox() const;
    QLineEdit* keyNumberBox() const;
    int level() const { return m_level; }
    // The headers of the printed pages, one per level.
    QStringList sheetHeaders() const;
    // The PDF the save dialogs offer: in the reports, named after the keyboard.
    QString proposedPdf() const;

Q_SIGNALS:
    // The designer is gone; keyboard is the one it showed last (0: none).
    void closed(int keyboard);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildToolBar();
    QAction* addButton(const char* key, const QIcon& icon, int number, int toolTip = 0);
    void LoadKBType();
    void LoadKeyboard(int number);
    void showLevel(int level);
    void fillArticles();
    void assignSelected(int key);
    void onSave();
    bool save();
    void onExit();
    void onPrint();
    void onPdf();
    void close();
    void showError(const QString& message);
    QString text(int number) const;

    AppContext& m_context;
    ViewHost& m_host;
    KeyboardDocument* m_document;
    bool m_new;
    int m_level = 1;
    bool m_closing = false;

    DesignerFrame* m_frame = nullptr;
    QActionGroup* m_levels;
    KeyboardHeader* m_header;
    QScrollArea* m_scroll;
    KeyboardKeyArea* m_keys;
    QTabWidget* m_tabs;
    KeyboardArticleList* m_articles;

    std::function<void()> m_help;
    Question m_ask;
    FileChooser m_chooseFile;
};

} // namespace ruvo
