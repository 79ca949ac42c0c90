/*
 * Puts a QPrintPreviewWidget around a high-resolution QPrinter owned by the dialog; the Paint
 * callback draws the pages for the preview, for printing and for PDF. The toolbar's actions are
 * made through addButton, and updatePageControls keeps the page label and paging buttons in step,
 * both when the preview changes and after showPage. A PDF goes through m_chooseFile and, unless
 * m_writePdf takes over, is written to a ".part" file that is then renamed onto the chosen path.
 */
#include "PrintPreview.h"

#include "gui/widgets/Icons.h"
#include "gui/widgets/ToolButton.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// Texts of the window's controls.
enum Text
{
    // Each value is a text id passed to m_textOf for a caption or message.
    Title = 3755,
    PageSetup = 3756,
    Print = 3757,
    Close = 3758,
    SavePdf = 3759,
    PdfFilter = 3760,
    FitWidth = 3703,
    WholePage = 3709,
    FirstPage = 3704,
    PreviousPage = 3705,
    NextPage = 3706,
    LastPage = 3707,
    Page = 3708,
    ZoomIn = 5104,
    ZoomOut = 5105,
    PdfFailed = 5317,
};

} // namespace

// The printer belongs to the dialog through the unique pointer; the preview, page setup and print
// dialogs are given only its raw pointer.
PrintPreview::PrintPreview(const Paint& paint, const QString& documentName, const TextOf& textOf,
                           QWidget* parent)
    : QDialog(parent), m_textOf(textOf), m_paint(paint), m_chooseFile(&FileDialog::save),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(textOf(Title));
    setAccessibleName(windowTitle());
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The trimmed document name goes to the printer, and from there to each PDF.
    m_printer->setDocName(documentName.trimmed());

    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setAccessibleName(windowTitle());
    // A list is read down the page; a label or a key sheet fits either way.
    m_preview->fitToWidth();
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        // Without a Paint callback, the preview shows no pages.
        if (m_paint)
            m_paint(printer);
    });
    // Each redraw of the preview updates the page label and the paging buttons.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PrintPreview::updatePageControls);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAccessibleName(windowTitle());
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(addButton("cmdSetup", icon(QStringLiteral("setup")), PageSetup, true), &QAction::triggered, this,
            &PrintPreview::pageSetup);
    connect(addButton("cmdPrint", icon(QStringLiteral("print")), Print, true), &QAction::triggered, this,
            &PrintPreview::print);
    connect(addButton("cmdPdf", icon(QStringLiteral("export")), SavePdf, true), &QAction::triggered, this,
            &PrintPreview::askPdf);
    m_toolBar->addSeparator();

    // Zoom and paging use the style's standard pictures and no caption text.
    QAction* in = addButton("zoomIn", style()->standardIcon(QStyle::SP_ArrowUp), ZoomIn);
    QAction* out = addButton("zoomOut", style()->standardIcon(QStyle::SP_ArrowDown), ZoomOut);
    QAction* whole =
        addButton("wholePage", style()->standardIcon(QStyle::SP_TitleBarNormalButton), WholePage);
    QAction* width = addButton("fitWidth", style()->standardIcon(QStyle::SP_TitleBarMaxButton), FitWidth);
    in->setShortcut(QKeySequence::ZoomIn);
    out->setShortcut(QKeySequence::ZoomOut);
    connect(in, &QAction::triggered, this, [this] { m_preview->zoomIn(); });
    connect(out, &QAction::triggered, this, [this] { m_preview->zoomOut(); });
    connect(whole, &QAction::triggered, m_preview, &QPrintPreviewWidget::fitInView);
    connect(width, &QAction::triggered, m_preview, &QPrintPreviewWidget::fitToWidth);
    m_toolBar->addSeparator();

    m_first = addButton("firstPage", style()->standardIcon(QStyle::SP_MediaSkipBackward), FirstPage);
    m_previous = addButton("previousPage", style()->standardIcon(QStyle::SP_ArrowLeft), PreviousPage);
    m_page = new QLabel(m_toolBar);
    m_page->setObjectName(QStringLiteral("lblPage"));
    m_page->setAlignment(Qt::AlignCenter);
    // The label starts as wide as " 999 / 999 ", so the toolbar does not shift as the numbers
    // grow.
    m_page->setMinimumWidth(m_page->fontMetrics().horizontalAdvance(QStringLiteral(" 999 / 999 ")));
    m_toolBar->addWidget(m_page);
    m_next = addButton("nextPage", style()->standardIcon(QStyle::SP_ArrowRight), NextPage);
    m_last = addButton("lastPage", style()->standardIcon(QStyle::SP_MediaSkipForward), LastPage);
    connect(m_first, &QAction::triggered, this, [this] { showPage(1); });
    // Stepping past either end is caught by showPage: page 1 - 1 = 0 is held to 1.
    connect(m_previous, &QAction::triggered, this, [this] { showPage(m_preview->currentPage() - 1); });
    connect(m_next, &QAction::triggered, this, [this] { showPage(m_preview->currentPage() + 1); });
    connect(m_last, &QAction::triggered, this, [this] { showPage(m_preview->pageCount()); });

    // The spacer pushes the close button to the right end of the toolbar.
    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    connect(addButton("cmdClose", icon(QStringLiteral("exit")), Close, true), &QAction::triggered, this,
            &PrintPreview::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);
    // Before any pages exist the label reads "0 / 0" and all four paging buttons are off.
    updatePageControls();
    // As large as the window it opens from, where the pages can be read.
    const QWidget* owner = parent ? parent->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // Without a parent the dialog takes three quarters of the primary screen: 1920 by 1040
    // available gives 1440 by 780.
    resize(owner ? owner->size() : screen->availableSize() * 3 / 4);
}

PrintPreview::~PrintPreview() = default;

QAction* PrintPreview::addButton(const char* key, const QIcon& icon, int text, bool withText)
{
    // The '&' mnemonic markers are removed, so "&Print" becomes "Print" on the button and in its
    // tooltip.
    const QString caption = m_textOf(text).remove(u'&').trimmed();
    QAction* action = addToolButton(m_toolBar, key, icon, caption);
    action->setToolTip(caption);
    // The page's own commands say what they do; zoom and paging are known by their pictures.
    if (withText) {
        // Only a toolbar widget that is a QToolButton can show its text beside the icon.
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return action;
}

void PrintPreview::fitWholePage()
{
    m_preview->fitInView();
}

void PrintPreview::showPage(int page)
{
    // The page is held between 1 and the page count; with no pages, max(1, 0) keeps the range at
    // exactly 1.
    m_preview->setCurrentPage(std::clamp(page, 1, std::max(1, m_preview->pageCount())));
    updatePageControls();
}

void PrintPreview::updatePageControls()
{
    const int count = m_preview->pageCount();
    // Page 0 when there are no pages, which turns all four buttons off. With 3 pages and page 3
    // shown, next and last are off.
    const int page = count > 0 ? m_preview->currentPage() : 0;
    m_page->setText(QStringLiteral("%1 / %2").arg(page).arg(count));
    m_page->setAccessibleName(m_textOf(Page) + u' ' + m_page->text());
    m_first->setEnabled(page > 1);
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < count);
    m_last->setEnabled(page < count);
}

void PrintPreview::pageSetup()
{
    QPageSetupDialog dialog(m_printer.get(), this);
    // The preview is drawn again only when the page setup was accepted.
    if (dialog.exec() == QDialog::Accepted)
        m_preview->updatePreview();
}

void PrintPreview::print()
{
    QPrintDialog dialog(m_printer.get(), this);
    // Printing calls the Paint callback directly on the chosen printer instead of reusing the
    // preview's pages.
    if (dialog.exec() == QDialog::Accepted && m_paint)
        m_paint(m_printer.get());
}

bool PrintPreview::savePdf(const QString& path)
{
    // A set m_writePdf replaces the whole routine, including the temporary file.
    if (m_writePdf)
        return m_writePdf(path);
    // Written under another name first: a failure leaves an older file whole.
    const QString partial = path + QStringLiteral(".part");
    // A leftover partial file from an earlier attempt is removed first.
    QFile::remove(partial);
    {
        // A separate printer takes the preview printer's page layout, full-page setting and
        // document name, so the PDF matches what the preview shows.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(partial);
        pdf.setFullPage(m_printer->fullPage());
        pdf.setPageLayout(m_printer->pageLayout());
        pdf.setDocName(m_printer->docName());
        if (m_paint)
            m_paint(&pdf);
    } // the file is complete once the printer is gone
    // An empty or missing partial file counts as a failure, and so does an old file at the path
    // that cannot be removed; in both cases the partial file is deleted.
    if (QFileInfo(partial).size() == 0 || (QFile::exists(path) && !QFile::remove(path))) {
        QFile::remove(partial);
        return false;
    }
    // The result of the rename is the result of the whole save.
    return QFile::rename(partial, path);
}

void PrintPreview::askPdf()
{
    // Without a file chooser there is nothing to ask.
    if (!m_chooseFile)
        return;
    // The chooser's title is the button's text without '&' or "...".
    QString path = m_chooseFile(this, m_textOf(SavePdf).remove(u'&').remove(QStringLiteral("...")),
                                m_proposedPdf, m_textOf(PdfFilter));
    if (path.isEmpty())
        return;
    // The extension is checked without regard to case: "report.PDF" stays as it is, and "report"
    // becomes "report.pdf".
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    if (!savePdf(path))
        QMessageBox::warning(this, windowTitle(), m_textOf(PdfFailed).arg(QDir::toNativeSeparators(path)));
}

} // namespace ruvo
