#pragma once

#include "designers/LogoConversion.h"
#include "designers/LogoDocument.h"
#include "gui/frame/EndGuard.h"

#include <QMessageBox>
#include <QWidget>
#include <functional>

class QAction;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QToolBar;

namespace ruvo {

class DesignerFrame;

class AppContext;
class LogoCanvas;
class LogoPaintSession;
class LogoPixelTools;
class ViewHost;

// The logo editor ("frmLogo"): number, name, file and size of one logo of
// D20 above its picture, which a file, the paint program or the built-in
// pixel editor changes. The rules are LogoDocument's; this shows them, asks
// and waits for the paint program without blocking the window.
class LogoView : public QWidget, public EndGuard
{
    Q_OBJECT

public:
    // A file to open (save false) or to write; "" when the user cancels.
    using FileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& proposed,
                                              const QString& filter, bool save)>;
    // How a picture file becomes the logo; false when the user cancels.
    struct ImportChoice
    {
        bool keepOriginal = true;
        QImage result;
    };
    using ImportChooser = std::function<bool(QWidget* parent, const QImage& picture, ImportChoice& choice)>;

    // number: the logo from the console's request; isNew: the console's
    // new-record command, whose number may still be typed.
    LogoView(AppContext& context, ViewHost& host, int number, bool isNew, QWidget* parent = nullptr);
    ~LogoView() override;

    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setImportChooser(ImportChooser chooser) { m_chooseImport = std::move(chooser); }
    // What the help button opens (the logo editor's page).
    void setHelp(std::function<void()> help) { m_help = std::move(help); }
    // Closing this window while the paint program runs asks first and ends the program.
    bool mayEndProgram(QWidget* window) override;

    LogoDocument& document() { return m_document; }
    LogoCanvas* canvas() const { return m_canvas; }
    QToolBar* toolBar() const;
    DesignerFrame* frame() const { return m_frame; }
    LogoPixelTools* pixelTools() const { return m_tools; }
    QProgressBar* progressBar() const { return m_progress; }
    bool isWaitingForPaint() const;

Q_SIGNALS:
    // The editor is gone; the console shows the logo's row anew.
    void closed(int number);

protected:
private:
    void build();
    QAction* addButton(const char* key, const QString& iconKey, int number);
    void showDocument();
    void EnaCmd(bool on);
    void onSave();
    bool save();
    void onDelete();
    void onSearch();
    void onExport();
    void EditLogo();
    void setPainting(bool painting);
    void onExit();
    // Asked when the program ends: unsaved changes and a running paint program.
    bool askBeforeEnd();
    void leave();
    void writeImageCopy();
    void showFault(const QString& file, LogoBitmap::Fault fault);
    // A message box over the editor; a question has Yes and No.
    int ask(QMessageBox::Icon icon, int caption, const QString& message, bool question = false,
            QMessageBox::StandardButton preset = QMessageBox::NoButton);
    void warn(int number);
    QString text(int number) const;
    QString homeFile(const QString& name) const;

    AppContext& m_context;
    ViewHost& m_host;
    LogoDocument m_document;
    LogoPaintSession* m_paint = nullptr;
    bool m_isNew;

    DesignerFrame* m_frame = nullptr;
    QAction* m_exit;
    QAction* m_save;
    QAction* m_delete;
    QAction* m_edit;
    QAction* m_search;
    QAction* m_export;
    QProgressBar* m_progress;
    QAction* m_progressAction;
    QLineEdit* m_number;
    QLineEdit* m_name;
    QLineEdit* m_file;
    QLineEdit* m_height;
    QLineEdit* m_width;
    LogoPixelTools* m_tools;
    QScrollArea* m_area;
    LogoCanvas* m_canvas;

    FileChooser m_chooseFile;
    ImportChooser m_chooseImport;
    bool m_closing = false;
    std::function<void()> m_help;
};

} // namespace ruvo
