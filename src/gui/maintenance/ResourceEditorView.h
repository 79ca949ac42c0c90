#pragma once

#include "gui/widgets/FileDialog.h"

#include <QWidget>
#include <functional>

class QTableView;
class QToolBar;

namespace ruvo {

class AppContext;
class ExportLanguageFrame;
class StringsGridModel;
class ViewHost;

// The resource editor ("Resource-Editor"): the texts of the STRINGS table in
// a grid laid out by the catalogue, edited cell by cell; one language
// written to a LanData file, or exchanged with translators as a PO file; and
// the table rebuilt from the built-in texts, after which the program ends.
class ResourceEditorView : public QWidget
{
    Q_OBJECT

public:
    // The menu of a cell's text box at a global position; returns the
    // ActionCode of the chosen entry (101 .. 104 copy from L1 .. L4).
    using CopyMenu = std::function<int(const QPoint&)>;

    ResourceEditorView(AppContext& context, ViewHost& host, QWidget* parent = nullptr);
    ~ResourceEditorView() override;

    // Opens the resource database, fills missing translations and shows the
    // rows; false (after saying why) when the database cannot be opened.
    bool open();

    void setCopyMenu(CopyMenu menu) { m_copyMenu = std::move(menu); }
    // The dialogs that name the PO file to write and the one to read.
    void setSaveChooser(FileDialog::Chooser chooser) { m_chooseSave = std::move(chooser); }
    void setOpenChooser(FileDialog::Chooser chooser) { m_chooseOpen = std::move(chooser); }

    QToolBar* toolBar() const { return m_toolBar; }
    QTableView* grid() const { return m_grid; }
    StringsGridModel* model() const { return m_model; }
    ExportLanguageFrame* exportFrame() const { return m_exportFrame; }

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString text(int number) const;
    void buildToolBar();
    void buildGrid();
    void applyWidths();
    // What the language frame was opened for.
    enum class FrameWork
    {
        LanData,
        PoExport,
        PoImport
    };
    void openFrame(FrameWork work);
    void onLanguageChosen(int language);
    void exportLanguage(int language);
    void exportPo(int language);
    void importPo(int language);
    void rebuild();
    void leave();
    void detachGrid();
    void warn(const QString& message) const;

    AppContext& m_context;
    ViewHost& m_host;
    QToolBar* m_toolBar;
    QTableView* m_grid;
    StringsGridModel* m_model = nullptr;
    ExportLanguageFrame* m_exportFrame;
    CopyMenu m_copyMenu;
    FileDialog::Chooser m_chooseSave = &FileDialog::save;
    FileDialog::Chooser m_chooseOpen = &FileDialog::open;
    FrameWork m_frameWork = FrameWork::LanData;
};

} // namespace ruvo
