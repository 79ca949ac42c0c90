#pragma once

#include "gui/widgets/FileDialog.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QIcon;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;

namespace ruvo {

// The print preview of every printout ("frmPreview"): the pages as they will
// print, zoomed and paged through, with page set-up, printing and saving as
// PDF. Whoever opens it configures printer() and paints the pages.
class PrintPreview : public QDialog
{
    Q_OBJECT

public:
    using TextOf = std::function<QString(int)>;
    // Paints every page into printer, calling newPage() between pages.
    using Paint = std::function<void(QPrinter* printer)>;
    // Writes the pages as a PDF file; false when it could not.
    using PdfWriter = std::function<bool(const QString& path)>;

    PrintPreview(const Paint& paint, const QString& documentName, const TextOf& textOf,
                 QWidget* parent = nullptr);
    ~PrintPreview() override;

    QPrinter* printer() const { return m_printer.get(); }
    QPrintPreviewWidget* previewWidget() const { return m_preview; }

    // The PDF file the save dialog offers, in the folder it starts in.
    void setProposedPdf(const QString& path) { m_proposedPdf = path; }
    void setFileChooser(FileDialog::Chooser chooser) { m_chooseFile = std::move(chooser); }
    // Replaces the plain PDF of the printed pages, for a printout with a PDF
    // of its own (a page of the label's size).
    void setPdfWriter(PdfWriter writer) { m_writePdf = std::move(writer); }

    // The pages as a PDF file, as the printer prints them.
    bool savePdf(const QString& path);

    // Shows each page whole, for a page read at a glance (a label, a key
    // sheet) rather than down its lines; the window opens at page width.
    void fitWholePage();

private:
    QAction* addButton(const char* key, const QIcon& icon, int text, bool withText = false);
    void showPage(int page);
    void updatePageControls();
    void pageSetup();
    void print();
    void askPdf();

    TextOf m_textOf;
    Paint m_paint;
    PdfWriter m_writePdf;
    FileDialog::Chooser m_chooseFile;
    QString m_proposedPdf;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_preview;
    QToolBar* m_toolBar;
    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QLabel* m_page = nullptr;
};

} // namespace ruvo
