#pragma once

#include "base/UserMessage.h"
#include "base/WorkstationSettings.h"
#include "store/Installation.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace ruvo {

class AppContext;

// The workstation settings as the settings dialog shows and stores them.
// The dialog only copies these values into its controls and back.
class SettingsForm
{
public:
    static constexpr int LanguageCount = 9;
    static constexpr int OptionCount = 16;

    // The dialog's inputs, top to bottom.
    struct Values
    {
        int languageIndex = 0; // language 1 .. 9 at 0 .. 8
        QString dataPath;
        QString ostracomPath;
        QList<bool> options;    // option bit i at i
        int interfaceIndex = 0; // 0 RS-232, 1 Ethernet
        QString comPort;
        QString ipAddress;
        QString serverEntry; // empty: the databases in the data folder
        int lockTimeout = WorkstationSettings::DefaultLockTimeoutS; // seconds
    };

    explicit SettingsForm(AppContext& context);

    // " 1 - Deutsch" .. " 9 - Language  9": the language names of the
    // built-in table, whatever language the program speaks now.
    QStringList languageItems() const;
    QStringList optionItems() const;
    // Whether option index (bit value 2^index) changes anything in the
    // program; the others are kept as the file has them but not offered.
    static bool optionInUse(int index);
    QStringList interfaceItems() const;

    // The values shown when the dialog opens. An interface of 2 (the cable
    // the dialog does not offer) becomes RS-232 and an unset exchange folder
    // the home folder's Ostracom, in the settings too.
    Values load();

    // The message that refuses to save values: Ethernet needs an address; a
    // server entry must be valid (and never holds a password).
    std::optional<UserMessage> refusal(const Values& values) const;
    // Why a server entry cannot be used; empty when it can, or is empty.
    QString serverProblem(const QString& entry) const;
    // After a save: the server chosen differs from the one the program runs on.
    bool serverChanged() const;

    // Writes the values to the settings file and reads the file back, so
    // every setting, the data path's validity included, is what the file
    // now says. Returns the values as they now are to be shown (the address
    // in its plain form). False in ok when the file could not be written; the
    // message then says why.
    Values SaveData(const Values& values, bool* ok = nullptr, UserMessage* failure = nullptr);

    // After a save: a usable data folder that holds no databases yet, which
    // a first start offers to set up as a new installation.
    bool dataFolderIsEmpty() const;
    QString dataFolder() const;
    // Creates the installation in the saved data folder, as the command-line
    // tool's init does.
    Installation::Result createInstallation(const MessageSink& sink);

    static int stdPortOfIndex(int index) { return index == 1 ? 3 : 1; }

    // The windows keep the language they were built in: a note that the one
    // chosen applies at the next start, in that language where the program
    // has it; empty when the language stays.
    QString languageNote(int languageBefore) const;

private:
    void renameFirstPrinter();

    AppContext& m_context;
};

} // namespace ruvo
