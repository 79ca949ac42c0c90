/*
 * Edits the page sizes for the HTML reports on two panels, a portrait and a wide page, each with a
 * width field and a height field. The constructor builds both panels, then fills the four fields
 * from ReportPageSettings::read of the home folder. Save writes all four field texts back and
 * accepts; Cancel rejects without writing anything.
 */
#include "ReportSetupDialog.h"

#include "frame/AppContext.h"
#include "gui/widgets/FieldBehaviour.h"
#include "reports/ReportPageSettings.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// Text numbers for the titles of the two page panels.
constexpr int PortraitText = 3875;
constexpr int WideText = 3876;

} // namespace

ReportSetupDialog::ReportSetupDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_behaviour(new FieldBehaviour(context.settings(), this))
{
    setObjectName(QStringLiteral("frmReportSetup"));
    setWindowTitle(context.LoadText(2654).trimmed());
    setAccessibleName(windowTitle());
    setModal(true);

    auto* pages = new QHBoxLayout;
    // pagePanel sets the referenced members, so all four fields exist before the stored values are
    // read into them.
    pages->addWidget(pagePanel("pagePortrait", false, m_tableWidth, m_pageHeight), 0, Qt::AlignBottom);
    pages->addWidget(pagePanel("pageWide", true, m_tableWidthL, m_pageHeightL), 0, Qt::AlignBottom);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto addButton = [&](const char* name, int text, int tip) {
        auto* button = new QPushButton(context.LoadText(text), this);
        button->setObjectName(QLatin1String(name));
        // The accessible name drops the '&' mnemonic marker from the caption.
        button->setAccessibleName(button->text().remove(u'&'));
        button->setToolTip(context.LoadText(tip));
        // Not auto-default, so pressing Enter in a size field does not press either button.
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    connect(addButton("cmdSave", 1013, 1023), &QPushButton::clicked, this, &ReportSetupDialog::save);
    connect(addButton("cmdCancel", 1010, 1020), &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages);
    layout->addLayout(buttons);

    // Read only after both panels are built, because the four fields must exist to take the
    // values.
    const ReportPageSettings values = ReportPageSettings::read(context.home());
    m_tableWidth->setText(values.tableWidth);
    m_pageHeight->setText(values.pageHeight);
    m_tableWidthL->setText(values.tableWidthL);
    m_pageHeightL->setText(values.pageHeightL);
}

QWidget* ReportSetupDialog::pagePanel(const char* name, bool wide, QLineEdit*& width, QLineEdit*& height)
{
    // A white sheet drawn the way the page lies.
    auto* page = new QFrame(this);
    page->setFrameShape(QFrame::Box);
    page->setObjectName(QLatin1String(name));
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    page->setPalette(palette);
    const int unit = fontMetrics().height();
    // Sized in font-height units. With a 16-pixel font height the portrait sheet is 208 by 288
    // pixels and the wide one 288 by 208.
    page->setFixedSize(wide ? QSize(unit * 18, unit * 13) : QSize(unit * 13, unit * 18));

    auto* form = new QFormLayout(page);
    form->setFormAlignment(Qt::AlignCenter);
    auto* title = new QLabel(m_context.LoadText(wide ? WideText : PortraitText), page);
    title->setObjectName(QLatin1String(name) + QStringLiteral("Title"));
    form->addRow(title);
    const auto field = [&](int caption, const QString& objectName) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(objectName);
        // Up to six characters, which FieldBehaviour limits to digits.
        edit->setMaxLength(6);
        edit->setMaximumWidth(unit * 5);
        m_behaviour->attach(edit, {}, FieldBehaviour::KeyFilter::DigitsOnly);
        auto* label = new QLabel(m_context.LoadText(caption).trimmed(), page);
        label->setBuddy(edit);
        // The accessible name joins the caption and the page title, so the two width fields and
        // the two height fields can be told apart.
        edit->setAccessibleName(label->text() + QStringLiteral(" - ") + title->text());
        form->addRow(label, edit);
        return edit;
    };
    // Wide fields get "L" after their object names, the same suffix as tableWidthL and
    // pageHeightL.
    const QString suffix = wide ? QStringLiteral("L") : QString();
    width = field(2652, QStringLiteral("txtTableWidth") + suffix);
    height = field(2653, QStringLiteral("txtPageHeight") + suffix);
    page->setAccessibleName(title->text());
    return page;
}

void ReportSetupDialog::save()
{
    const ReportPageSettings values{m_tableWidth->text(), m_pageHeight->text(), m_tableWidthL->text(),
                                    m_pageHeightL->text()};
    values.write(m_context.home()); // as before: a file that cannot be written keeps its old sizes
    accept();
}

} // namespace ruvo
