/*
 * Builds the key-press records that the printer reads as typed keys: operator programming, clock
 * setting, keys from the on-screen keyboard, and the request and closing lines. operatorKeys and
 * clockKeys build key-number lists that start with MenuEntry. keyRecord turns any such list into
 * one fixed-length line, and writeKeys checks that the list fit before it writes and counts the
 * line. Texts become keys through Encoders::TextToKeyCodes, whose digit string keysOfDigits splits
 * into pairs.
 */
#include "KeyRecords.h"

#include "Encoders.h"
#include "Record.h"

namespace ruvo::KeyRecords {

namespace {

const QList<int> MenuEntry{60, 56, 57, 12, 14, 57};

QString slotCode(int number)
{
    switch (number) {
    case 1:
        return QStringLiteral("09");
    case 2:
        return QStringLiteral("24");
    case 3:
        return QStringLiteral("39");
    case 4:
        return QStringLiteral("54");
    case 5:
        return QStringLiteral("10");
    case 6:
        return QStringLiteral("1109");
    case 7:
        return QStringLiteral("1124");
    case 8:
        return QStringLiteral("1139");
    default:
        return {};
    }
}

// Splits a digit string into two-digit key numbers, so "1109" gives 11 and 9; a trailing odd digit
// is dropped.
QList<int> keysOfDigits(const QString& digits)
{
    QList<int> keys;
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2)
        keys << digits.mid(i, 2).toInt();
    return keys;
}

// keyRecord only pads and never cuts, so a list too long for the fill comes back longer than
// KeyRecordLength plus the two line-end characters, and it is refused here before anything is
// written.
bool writeKeys(WriterContext& context, const QList<int>& keys, const QVariant& rowKey)
{
    const QString record = keyRecord(keys);
    if (record.size() > KeyRecordLength + 2)
        return context.fail(rowKey, QStringLiteral("%1 keys do not fit in one key record").arg(keys.size()));
    context.out.write(record);
    context.out.countRecord();
    return !context.out.failed();
}

} // namespace

QString keyRecord(const QList<int>& keys)
{
    // The eight head characters leave room for 61 two-digit keys in 130: 61 keys make exactly 130,
    // and 62 make 132 before the line end.
    QString record = QStringLiteral("00KB00") + Encoders::WholeNumber(keys.size(), 2);
    for (int key : keys)
        record += Encoders::WholeNumber(key, 2);
    if (record.size() < KeyRecordLength)
        record += QString(KeyRecordLength - record.size(), u'0');
    return record + QStringLiteral("\r\n");
}

QList<int> textKeys(const QString& text)
{
    return keysOfDigits(Encoders::TextToKeyCodes(text));
}

QList<int> operatorKeys(int number, const QString& name, bool active)
{
    QList<int> keys = MenuEntry;
    keys << 40;
    keys << (active ? 45 : 30);
    // A number outside 1 to 8 gives an empty slot code and so adds no keys.
    keys << keysOfDigits(slotCode(number));
    if (active) {
        keys << textKeys(QString::number(number));
        keys << 60;
        keys << textKeys(name);
        keys << 60;
    } else {
        keys << 60 << 60;
    }
    // These are the same two keys that closingKeyRecord sends.
    keys << 56 << 60;
    return keys;
}

QList<int> clockKeys(const QDateTime& now)
{
    QList<int> keys = MenuEntry;
    keys << 44;
    keys << textKeys(Encoders::CompactDateTime(now.date().toString(QStringLiteral("dd.MM.yyyy")), 9));
    keys << textKeys(Encoders::CompactDateTime(now.time().toString(QStringLiteral("HH:mm:ss")), 7));
    keys << 56 << 60;
    return keys;
}

bool OutputD17(WriterContext& context, SourceRows& rows, bool deselect)
{
    qint64 done = 0;
    while (rows.cursor.next()) {
        ++done;
        const int number = rows.cursor.value(0).toInt();
        const QString name = rows.cursor.value(1).toString();
        // With deselect set, every operator is sent as inactive whatever F3 holds.
        const bool active = !deselect && rows.cursor.value(2).toInt() != 0;
        if (!writeKeys(context, operatorKeys(number, name, active), rows.cursor.value(0)) ||
            !context.progress(done, rows.count))
            return false;
    }
    return true;
}

bool OutputS01(WriterContext& context, const QDateTime& now)
{
    return writeKeys(context, clockKeys(now), QStringLiteral("S01"));
}

bool OutputKBS(WriterContext& context, const QList<int>& keys)
{
    return writeKeys(context, keys, QStringLiteral("KBS"));
}

QString OutputX00()
{
    // This is 130 characters, the length of a keyRecord line without its "\r\n".
    return QStringLiteral("00KB000202") + QString(120, u'0');
}

QString closingKeyRecord()
{
    return keyRecord({56, 60});
}

} // namespace ruvo::KeyRecords
