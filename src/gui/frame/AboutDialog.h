#pragma once

#include <QDialog>
#include <QUrl>

namespace ruvo {

class AppContext;
class LinkLabel;

// The program's about box: title, version and where to get support.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    AboutDialog(AppContext& context, QWidget* parent = nullptr);

    // The support e-mail as a link, with the program and its version as the
    // subject so the maker sees at once which version the customer runs.
    static QUrl mailTarget(const QString& address);
    // The support web address as a link; a bare host name gets https.
    static QUrl webTarget(const QString& address);

private:
    void showSystemInfo();

    AppContext& m_context;
};

} // namespace ruvo
