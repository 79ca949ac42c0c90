#pragma once

#include "gui/widgets/FileDialog.h"
#include "maintenance/ExchangeFiles.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QWidget;

namespace ruvo {

class AppContext;
class ConsoleView;
class ViewHost;

// The data console's label export and import: the file dialogs, the
// exchange file and the console's D14 view reloaded afterwards.
class LabelFileActions : public QObject
{
    Q_OBJECT

public:
    // The chosen file ("" when the user cancels); proposed is the file offered.
    using FileChooser = FileDialog::Chooser;

    LabelFileActions(AppContext& context, ViewHost& host, ConsoleView* console);

    void setSaveChooser(FileChooser chooser) { m_chooseSave = std::move(chooser); }
    void setOpenChooser(FileChooser chooser) { m_chooseOpen = std::move(chooser); }

    void exportLabel(int format);
    void importLabel();

private:
    QString text(int number) const;
    // Runs job on the opened exchange files with the wait cursor; nothing
    // when the databases cannot be opened (reported).
    std::optional<ExchangeFiles::Outcome>
    run(const std::function<ExchangeFiles::Outcome(const ExchangeFiles&)>& job);
    void report(bool ok, const QString& message);

    AppContext& m_context;
    ViewHost& m_host;
    QPointer<ConsoleView> m_console;
    FileChooser m_chooseSave;
    FileChooser m_chooseOpen;
};

} // namespace ruvo
