/*
 * Modal about box: the program icon beside the title, version and support texts, optional mail and
 * web links, and buttons for system information and closing. Texts come from the context by
 * number, and mailTarget and webTarget turn the link texts into URLs for LinkLabel.
 */
#include "AboutDialog.h"

#include "SystemInfoDialog.h"
#include "base/Version.h"
#include "frame/AppContext.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/LinkLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace ruvo {

namespace {

QLabel* addLabel(QVBoxLayout* layout, const QString& name, const QString& text)
{
    // Created without a parent; adding it to a layout that sits on the dialog makes the dialog its
    // owner.
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setAccessibleName(text);
    layout->addWidget(label);
    return label;
}

QPushButton* makeButton(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    // The accessible name drops the ampersand mnemonic markers, so "&Close" becomes "Close"; the
    // shown text keeps them.
    button->setAccessibleName(QString(text).remove(u'&'));
    // Not auto-default, so only the close button is taken by Enter.
    button->setAutoDefault(false);
    return button;
}

} // namespace

AboutDialog::AboutDialog(AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(context.LoadText(1105));
    setAccessibleName(windowTitle());
    setModal(true);

    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("imgIcon"));
    picture->setAccessibleName(QLatin1String(ProgramTitle));
    picture->setPixmap(programIcon().pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    QLabel* title = addLabel(texts, QStringLiteral("lblTitle"), context.LoadText(1000));
    QFont large = title->font();
    large.setBold(true);
    // The title is 1.4 times the label's point size and bold.
    large.setPointSizeF(large.pointSizeF() * 1.4);
    title->setFont(large);
    addLabel(texts, QStringLiteral("lblVersion"), context.LoadText(1302));
    texts->addSpacing(12);
    QLabel* heading = addLabel(texts, QStringLiteral("lblSupport"), context.LoadText(1303));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    // A link whose text is empty has nowhere to go; it is left out.
    const QString mail = context.LoadText(1005).trimmed();
    // After trimming, a text of only spaces is empty too and leaves the link out.
    if (!mail.isEmpty()) {
        auto* link = new LinkLabel(mail, mailTarget(mail));
        link->setObjectName(QStringLiteral("lblMail"));
        texts->addWidget(link);
    }
    const QString web = context.LoadText(1019).trimmed();
    if (!web.isEmpty()) {
        auto* link = new LinkLabel(web, webTarget(web));
        link->setObjectName(QStringLiteral("lblWeb"));
        texts->addWidget(link);
    }
    texts->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(12);
    top->addLayout(texts, 1);

    QPushButton* systemInfo = makeButton(QStringLiteral("cmdSysInfo"), context.LoadText(1011));
    // Nothing is undone here: the button closes the box.
    QPushButton* cancel = makeButton(QStringLiteral("cmdClose"), context.LoadText(3662));
    // Enter closes the box.
    cancel->setDefault(true);
    connect(systemInfo, &QPushButton::clicked, this, &AboutDialog::showSystemInfo);
    // Closing rejects the dialog, which here only means it is closed.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(systemInfo);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    // Focus starts on the close button.
    cancel->setFocus();
}

QUrl AboutDialog::mailTarget(const QString& address)
{
    QUrl target;
    target.setScheme(QStringLiteral("mailto"));
    target.setPath(address);
    QUrlQuery query;
    // The subject is the program title, " V " and the three version parts joined by dots, such as
    // "V 3.1.2" for version 3.1.2.
    query.addQueryItem(QStringLiteral("Subject"), QStringLiteral("%1 V %2.%3.%4")
                                                      .arg(QLatin1String(ProgramTitle))
                                                      .arg(VersionMajor)
                                                      .arg(VersionMinor)
                                                      .arg(VersionRevision));
    // QUrlQuery encodes the subject's spaces for the mailto link.
    target.setQuery(query);
    return target;
}

QUrl AboutDialog::webTarget(const QString& address)
{
    const QUrl given(address, QUrl::StrictMode);
    if (given.isValid() && !given.scheme().isEmpty() && !given.host().isEmpty())
        return given;
    return QUrl(QStringLiteral("https://") + address, QUrl::StrictMode);
}

void AboutDialog::showSystemInfo()
{
    // exec blocks until the system information box is closed, and the box is destroyed on return.
    SystemInfoDialog dialog(m_context, this);
    dialog.exec();
}

} // namespace ruvo
