/*
 * Lets the user choose how a picture becomes a logo. It can be kept as the file is, or converted
 * by rule or by dithering and optionally scaled to a chosen width. Each change of option, check
 * box or width runs refresh, which recomputes m_result with LogoConversion::prepared and shows it
 * with its size. options() hands the same choices to the caller.
 */
#include "LogoImportDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ruvo {

LogoImportDialog::LogoImportDialog(const QImage& picture, const TextOf& text, QWidget* parent)
    : QDialog(parent), m_picture(picture)
{
    setObjectName(QStringLiteral("frmLogoImport"));
    setWindowTitle(text(5250));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    m_scale = new QCheckBox(text(5251), this);
    m_scale->setObjectName(QStringLiteral("chkScale"));
    m_scale->setAccessibleName(m_scale->text());
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("spnWidth"));
    m_width->setAccessibleName(text(2052));
    m_width->setRange(8, LogoConversion::MaxWidth);
    m_width->setSingleStep(8);
    m_width->setSuffix(QLatin1Char(' ') + text(5256));
    // The width box starts at the picture's width passed through LogoConversion::snappedWidth and
    // steps by 8.
    m_width->setValue(LogoConversion::snappedWidth(picture.width()));
    m_width->setEnabled(false);
    // A picture wider than the printer takes is offered scaled.
    m_scale->setChecked(picture.width() > LogoConversion::MaxWidth || picture.width() % 8 != 0);
    form->addRow(m_scale, m_width);

    m_original = new QRadioButton(text(5255), this);
    m_rule = new QRadioButton(text(5252), this);
    m_dither = new QRadioButton(text(5253), this);
    for (auto [button, name] : {std::pair{m_original, "optOriginal"}, std::pair{m_rule, "optRule"},
                                std::pair{m_dither, "optDither"}}) {
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(button->text());
        form->addRow(QString(), button);
        connect(button, &QRadioButton::toggled, this, &LogoImportDialog::refresh);
    }
    // Checking the rule option fires toggled, and so refresh, before the preview label exists;
    // refresh returns early until then.
    m_rule->setChecked(true);

    m_size = new QLabel(this);
    m_size->setObjectName(QStringLiteral("lblSize"));
    form->addRow(text(5254), m_size);
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("picPreview"));
    m_preview->setAccessibleName(text(5254));
    m_preview->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_preview);
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(480, 240);
    layout->addWidget(scroll, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_scale, &QCheckBox::toggled, m_width, &QWidget::setEnabled);
    connect(m_scale, &QCheckBox::toggled, this, &LogoImportDialog::refresh);
    // A typed width is snapped when the box is left, and its value change runs refresh as well.
    connect(m_width, &QSpinBox::editingFinished, this, [this] {
        m_width->setValue(LogoConversion::snappedWidth(m_width->value()));
        refresh();
    });
    connect(m_width, &QSpinBox::valueChanged, this, &LogoImportDialog::refresh);
    // Brings the box in line with the check box's starting state, since the toggled connection was
    // made after that state was set.
    m_width->setEnabled(m_scale->isChecked());
    refresh();
}

bool LogoImportDialog::keepOriginal() const
{
    return m_original->isChecked();
}

LogoConversion::ImportOptions LogoImportDialog::options() const
{
    // A width of 0 means no scaling: either the check box is off or the original is kept.
    return {m_scale->isChecked() && !keepOriginal() ? LogoConversion::snappedWidth(m_width->value()) : 0,
            m_dither->isChecked()};
}

void LogoImportDialog::refresh()
{
    if (!m_preview)
        return; // still being built
    // The file as it is knows no scaling: that needs a black-and-white picture.
    m_scale->setEnabled(!keepOriginal());
    m_width->setEnabled(!keepOriginal() && m_scale->isChecked());
    m_result = keepOriginal() ? m_picture : LogoConversion::prepared(m_picture, options());
    m_preview->setPixmap(QPixmap::fromImage(m_result));
    m_size->setText(QStringLiteral("%1 × %2").arg(m_result.width()).arg(m_result.height()));
}

} // namespace ruvo
