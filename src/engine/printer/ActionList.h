#pragma once

#include "SendMode.h"
#include "store/DbError.h"

#include <QColor>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>

namespace ruvo {

// One entry of the transfer view's list of actions, as the system database's
// AKT offers it in a send mode.
struct ActionEntry
{
    QString caption;
    int color = 0;      // index into the classic 16-colour palette
    QString remembered; // "Aktion;Status"; empty for an entry that cannot be chosen
    QString action;     // "D05u"
    int status = 0;     // 0 send, 1 send changed rows, 2 request data

    bool available() const { return !remembered.isEmpty(); }
    bool isRequest() const { return available() && status == 2; }
};

// The entries of the transfer view and what the user chose among them: the
// actions, and with several printers the one printer to send to.
class ActionList
{
public:
    using TextOf = std::function<QString(int number)>;

    // What the send button runs: a request alone, or the send actions in
    // the order of the list.
    struct Choice
    {
        QStringList actions;
        QString request;

        bool isEmpty() const { return actions.isEmpty() && request.isEmpty(); }
    };

    // The rows of AKT that a mode offers, in their order: file export job
    // type 3, LBS 1, otherwise 1 and 2, and 7 as well with the option for
    // extra actions. Entries whose status is not 0, 1 or 2 come grey.
    static QList<ActionEntry> LoadActions(const QSqlDatabase& system, SendMode mode, qint64 flags,
                                          const TextOf& textOf, DbError* error = nullptr);

    // The classic 16 colours (0 black ... 7 light grey ... 15 white); a
    // colour outside them is black.
    static QColor paletteColor(int index);
    static constexpr int GreyColor = 7;

    ActionList() = default;
    ActionList(QList<ActionEntry> entries, int storeCount, bool multiPrinter);

    const QList<ActionEntry>& entries() const { return m_entries; }
    bool isChecked(int row) const { return m_checked.value(row); }
    // False when the entry cannot be chosen; it stays unchecked.
    bool setChecked(int row, bool checked);

    int storeCount() const { return int(m_storeChecked.size()); }
    bool isStoreChecked(int row) const { return m_storeChecked.value(row); }
    // Only one printer at a time: checking one unchecks the others.
    void setStoreChecked(int row, bool checked);
    // The row of the printer chosen; -1 when none is.
    int checkedStore() const;

    // Whether the send button is enabled: with several printers a printer
    // is chosen, otherwise at least one action.
    bool CheckForChanged() const;
    // Unchecks every action; the printer choice stays.
    void ClearList();

    // What the checked entries run. A request among them discards the send
    // actions; a request nobody can run gives an empty choice. The typed-key
    // action needs keys to send: without them it is left out.
    Choice choice(bool haveTypedKeys) const;

private:
    QList<ActionEntry> m_entries;
    QList<bool> m_checked;
    QList<bool> m_storeChecked;
    bool m_multiPrinter = false;
};

} // namespace ruvo
