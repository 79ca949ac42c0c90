/*
 * Drives PrintPreview through its own widgets. init() builds and shows a fresh preview of a
 * three-page document painted by paintPages, and cleanup() destroys it, so no state carries from
 * one test to the next. The tests find controls by object name, click the paging and zoom buttons,
 * and check the page label and zoom mode. They write a PDF through an injected file chooser, so no
 * real dialog opens. The lambda passed to the constructor turns a number n into the text T<n>,
 * which the tests compare against titles and dialog texts.
 */
#include "WidgetTestMain.h"
#include "gui/widgets/PrintPreview.h"

#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

using namespace ruvo;

namespace {

constexpr int Pages = 3;

// A document of three pages, each saying its number.
void paintPages(QPrinter* printer)
{
    QPainter painter(printer);
    for (int page = 1; page <= Pages; ++page) {
        // newPage comes only between pages, so the printer ends with exactly Pages pages and no
        // blank one at the end.
        if (page > 1)
            printer->newPage();
        painter.drawText(QPoint(100, 100), QStringLiteral("Seite %1").arg(page));
    }
}

} // namespace

class TestPrintPreview : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrintPreview> m_preview;

    // Searches all descendants of the preview for a tool button with that object name.
    QToolButton* button(const char* name) const
    {
        return m_preview->findChild<QToolButton*>(QLatin1String(name));
    }
    // The label reads current / total, such as 1 / 3 at start.
    QString pageShown() const { return m_preview->findChild<QLabel*>(QStringLiteral("lblPage"))->text(); }

private Q_SLOTS:
    void init()
    {
        m_preview = std::make_unique<PrintPreview>(&paintPages, QStringLiteral("Liste"),
                                                   [](int n) { return QStringLiteral("T%1").arg(n); });
        m_preview->resize(900, 700);
        m_preview->show();
        // Waiting for exposure lets the preview lay out and render before any test reads page
        // counts or zoom factors.
        QVERIFY(QTest::qWaitForWindowExposed(m_preview.get()));
    }
    void cleanup() { m_preview.reset(); }

    void pagingButtonsMoveThroughThePages()
    {
        QPrintPreviewWidget* pages = m_preview->previewWidget();
        QCOMPARE(pages->pageCount(), Pages);
        QCOMPARE(pageShown(), QStringLiteral("1 / 3"));
        // On the first page, first and previous are disabled; on the last page, next and last are.
        QVERIFY(!button("firstPage")->isEnabled());
        QVERIFY(!button("previousPage")->isEnabled());

        QTest::mouseClick(button("nextPage"), Qt::LeftButton);
        QCOMPARE(pages->currentPage(), 2);
        QCOMPARE(pageShown(), QStringLiteral("2 / 3"));
        QTest::mouseClick(button("lastPage"), Qt::LeftButton);
        QCOMPARE(pages->currentPage(), 3);
        QCOMPARE(pageShown(), QStringLiteral("3 / 3"));
        QVERIFY(!button("nextPage")->isEnabled());
        QVERIFY(!button("lastPage")->isEnabled());
        QTest::mouseClick(button("previousPage"), Qt::LeftButton);
        QCOMPARE(pages->currentPage(), 2);
        QTest::mouseClick(button("firstPage"), Qt::LeftButton);
        QCOMPARE(pages->currentPage(), 1);
        QCOMPARE(pageShown(), QStringLiteral("1 / 3"));
    }

    void zoomButtonsAndKeysZoom()
    {
        QPrintPreviewWidget* pages = m_preview->previewWidget();
        // The preview starts in fit-to-width. start keeps that factor so fitWidth can later be
        // shown to return to it within 1e-6.
        QCOMPARE(pages->zoomMode(), QPrintPreviewWidget::FitToWidth);
        const qreal start = pages->zoomFactor();
        QTest::mouseClick(button("zoomIn"), Qt::LeftButton);
        QVERIFY(pages->zoomFactor() > start);
        // The shortcut goes to the preview window itself, so zooming out must work from the
        // keyboard as well as from the button.
        QTest::keyClick(m_preview.get(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(m_preview.get(), Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(pages->zoomFactor() < start);
        QTest::mouseClick(button("wholePage"), Qt::LeftButton);
        QCOMPARE(pages->zoomMode(), QPrintPreviewWidget::FitInView);
        QTest::mouseClick(button("fitWidth"), Qt::LeftButton);
        QCOMPARE(pages->zoomMode(), QPrintPreviewWidget::FitToWidth);
        QVERIFY(qAbs(pages->zoomFactor() - start) < 1e-6);
    }

    // The save dialog is asked with the file offered; the PDF holds every page.
    void pdfButtonWritesThePages()
    {
        QTemporaryDir dir;
        const QString offered = dir.filePath(QStringLiteral("Reports/Liste_20261213.pdf"));
        m_preview->setProposedPdf(offered);
        QStringList asked;
        m_preview->setFileChooser(
            [&](QWidget*, const QString& title, const QString& proposed, const QString& filter) {
                asked << title << proposed << filter;
                // The chooser answers with a name that has no extension, yet liste.pdf is
                // expected, so the preview adds the suffix.
                return dir.filePath(QStringLiteral("liste"));
            });
        QTest::mouseClick(button("cmdPdf"), Qt::LeftButton);
        // The chooser gets title T3759, the offered path unchanged, and filter T3760.
        QCOMPARE(asked, (QStringList{QStringLiteral("T3759"), offered, QStringLiteral("T3760")}));
        QFile file(dir.filePath(QStringLiteral("liste.pdf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString pdf = QString::fromLatin1(file.readAll());
        QVERIFY(pdf.startsWith(QStringLiteral("%PDF")));
        // \b stops /Pages from matching, so the count gives one /Type /Page entry per painted
        // page.
        QCOMPARE(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))), Pages);
        // No .part file may remain beside the finished PDF.
        QVERIFY(!QFile::exists(file.fileName() + QStringLiteral(".part")));
    }

    void everyControlIsNamed()
    {
        QCOMPARE(m_preview->objectName(), QStringLiteral("frmPreview"));
        QCOMPARE(m_preview->windowTitle(), QStringLiteral("T3755"));
        const QList<QToolButton*> buttons = m_preview->findChildren<QToolButton*>();
        QVERIFY(buttons.size() >= 12);
        for (QToolButton* control : buttons) {
            if (!control->isVisible())
                continue; // the toolbar's own extension button
            // Each visible button needs an object name and an accessible name; the message names
            // the button that lacks one.
            QVERIFY2(!control->objectName().isEmpty(), qPrintable(control->text()));
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
        auto* page = m_preview->findChild<QLabel*>(QStringLiteral("lblPage"));
        // The label's accessible name puts text T3708 before the visible page text.
        QCOMPARE(page->accessibleName(), QStringLiteral("T3708 1 / 3"));
    }
};

RUVO_WIDGET_TEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
