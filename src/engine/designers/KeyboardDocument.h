#pragma once

#include "DesignerDocument.h"
#include "KeyboardAssignment.h"
#include "KeyboardGeometry.h"
#include "KeyboardStore.h"
#include "KeyboardType.h"
#include "base/MessageText.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <array>

namespace ruvo {

// An article the designer can put on a key.
struct KeyboardArticle
{
    qint64 number = 0;
    QString name;
};

// One keyboard of D91 as the designer edits it: its type and key places,
// its name, and what every key carries on each of the five levels (only
// levels 1 and 2 are kept in the database). Every drop, clearing and change
// of the name is a step of the undo stack; "changed" is an undo stack that
// is not clean, and saving makes it clean.
class KeyboardDocument : public DesignerDocument
{
    Q_OBJECT

public:
    static constexpr int Levels = 5;
    static constexpr int StoredLevels = 2;

    KeyboardDocument(QSqlDatabase master, QSqlDatabase system, MessageText text = {},
                     QObject* parent = nullptr);
    ~KeyboardDocument() override;

    // Reads the keyboard row, its type, its keys (LoadKeys) and the articles
    // that may go on a key. A message in error when it cannot be shown.
    bool LoadKeyboard(int number, QString& error);
    // The number a new keyboard gets: one more than the highest.
    static int nextKeyboardNumber(const QSqlDatabase& master, DbError& error);
    // Creates keyboard number (or the next free one, should another
    // workstation have taken it) of a type with its keys from the type's
    // template, then loads it.
    bool SaveNewKeyboard(int number, int type, const QString& name, QString& error,
                         const QDateTime& now = QDateTime::currentDateTime());
    // Saves the keys, the name and the article key numbers, all or nothing.
    // Unless overwrite is set it first checks that nobody saved the keyboard
    // since it was loaded. error: the message to show when not saved.
    SaveOutcome SaveData(QString& error, bool overwrite = false,
                         const QDateTime& now = QDateTime::currentDateTime());

    bool isLoaded() const { return m_number > 0; }
    int number() const { return m_number; }
    const KeyboardType& type() const { return m_type; }
    const QList<KeyPlace>& places() const { return m_places; }
    QSize areaSize() const;
    bool hasKey(int key) const { return m_keys.contains(key); }
    QList<int> keys() const;

    QString name() const { return m_name; }
    // Renames as an undo step; a run of typing is one step.
    void rename(const QString& name);

    KeyboardAssignment assignment(int key, int level) const;
    // A key of this keyboard that is not the printer's on that level.
    bool isEditable(int key, int level) const;
    // Applies a payload to a key as one undo step. False, and nothing
    // changed, for a key that refuses it or a payload that is no assignment.
    bool drop(int key, int level, const QString& payload);
    // Empties a key on a level as one undo step.
    bool Clearlabel3(int key, int level);

    // The articles of the list: not blocked and on no key of levels 1 and 2.
    // Empty for a type without article keys.
    QList<KeyboardArticle> availableArticles() const;

    // For the undo commands: sets without a step of its own.
    void setAssignment(int key, int level, const KeyboardAssignment& assignment);
    void setName(const QString& name);

Q_SIGNALS:
    void loaded();
    void keyChanged(int key, int level);
    void nameChanged(const QString& name);
    // The article list is to be filled again.
    void articlesChanged();

protected:
    bool isUnchanged(const QSqlDatabase& db, bool& unchanged, DbError& error) override;
    bool writeRows(const QSqlDatabase& db, const QDateTime& now, DbError& error) override;
    bool rememberSaved(const QSqlDatabase& db, DbError& error) override;
    void afterSave() override;

private:
    void pushAssignment(int key, int level, const KeyboardAssignment& before, const KeyboardAssignment& after,
                        const QString& stepText);
    bool LoadKeys(QString& error);
    bool loadArticles(QString& error);
    // What the keyboard looks like in the database now: its stamp and keys.
    bool readSaved(QVariantList& stamp, QList<KeyboardKeyRow>& rows, DbError& error) const;
    QString text(int number, const QStringList& args = {}) const;

    QSqlDatabase m_master;
    QSqlDatabase m_system;
    MessageText m_text;

    int m_number = 0;
    KeyboardType m_type;
    QList<KeyPlace> m_places;
    QString m_name;
    QHash<int, std::array<KeyboardAssignment, Levels>> m_keys;
    QSet<int> m_rows; // keys with a row in D01
    // As loaded or last saved, to notice a save of another workstation.
    QVariantList m_savedStamp;
    QList<KeyboardKeyRow> m_savedRows;
    // What a save wrote, until its commit went through.
    QVariantList m_writtenStamp;
    QList<KeyboardKeyRow> m_writtenRows;
    QList<KeyboardArticle> m_articles;
};

} // namespace ruvo
