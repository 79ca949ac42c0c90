#pragma once

#include "designers/LabelDocument.h"
#include "gui/frame/EndGuard.h"
#include "gui/widgets/FileDialog.h"

#include <QWidget>
#include <functional>

class QAction;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class QToolBar;

namespace ruvo {

class DesignerFrame;

class AppContext;
class FieldBehaviour;
class LabelCanvas;
class LabelDataGroup;
class LabelFieldPanel;
class ViewHost;

// The label format designer ("frmLabel"): the list of fields a format can
// print, the panel of the selected field, the label's name and size and the
// preview in which fields are dragged. Edits go to the format's document,
// which keeps the undo steps and saves.
class LabelDesignerView : public QWidget, public EndGuard
{
    Q_OBJECT

public:
    // A yes/no question; true for yes.
    using Question = std::function<bool(QWidget* parent, const QString& caption, const QString& text)>;
    using FileChooser = FileDialog::Chooser;

    LabelDesignerView(AppContext& context, ViewHost& host, int format, QWidget* parent = nullptr);
    ~LabelDesignerView() override;

    void setHelp(std::function<void(const QString& topic)> help) { m_help = std::move(help); }
    void setQuestion(Question question) { m_ask = std::move(question); }
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // Closing this window with unsaved changes asks first: save, discard or
    // stay.
    bool mayEndProgram(QWidget* window) override;
    // The pause before loading, so the window shows first; tests shorten it.
    void setStartDelay(int milliseconds) { m_startDelay = milliseconds; }

    int format() const { return m_format; }
    LabelDocument& document() { return m_document; }
    bool isLoading() const { return m_loading; }
    int selectedField() const;
    void selectField(int number);

    QToolBar* toolBar() const;
    DesignerFrame* frame() const { return m_frame; }
    QListWidget* fieldList() const { return m_list; }
    LabelFieldPanel* panel() const { return m_panel; }
    LabelCanvas* canvas() const { return m_canvas; }
    LabelDataGroup* labelData() const { return m_labelData; }

    // The test print as a PDF of the label's real size; false when it cannot be written.
    bool writePdf(const QString& path);
    // The PDF the save dialogs offer: in the reports, named after the format.
    QString proposedPdf() const;

Q_SIGNALS:
    // The format is open and drawn.
    void loaded();
    // The designer is gone; the console shows the format again.
    void closed(int format);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void buildToolBar();
    QAction* addButton(const char* key, const QIcon& icon, int number, const QKeySequence& shortcut = {});
    void LoadAll();
    void fillFieldList();
    void Disp_Parameter();
    void ShowLabelInfo();
    void onItemChanged(QListWidgetItem* item);
    void onPanelEdited(LabelEdit edit, int value);
    void onFieldChanged(int number);
    void onDropped(const QPoint& dots);
    void onNudged(int dx, int dy);
    bool save();
    void onBack();
    void onSave();
    void leave();
    void printPreview();
    void exportPdf();
    void fitZoom();
    QString text(int number) const;

    AppContext& m_context;
    ViewHost& m_host;
    int m_format;
    LabelDocument m_document;
    std::unique_ptr<FieldBehaviour> m_behaviour;
    bool m_loading = true;
    bool m_panelEditing = false;
    bool m_started = false;
    int m_startDelay = 50;

    DesignerFrame* m_frame = nullptr;
    QListWidget* m_list = nullptr;
    LabelFieldPanel* m_panel = nullptr;
    LabelCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    LabelDataGroup* m_labelData = nullptr;

    std::function<void(const QString&)> m_help;
    Question m_ask;
    FileChooser m_chooseFile;
};

} // namespace ruvo
