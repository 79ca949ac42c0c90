#pragma once

#include <QDialog>

namespace ruvo {

class AppContext;

// What support asks a caller for, in place of the operating system's own
// system information program; one button copies it all for an e-mail.
class SystemInfoDialog : public QDialog
{
    Q_OBJECT

public:
    SystemInfoDialog(AppContext& context, QWidget* parent = nullptr);

    // The lines as shown, for the clipboard.
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace ruvo
