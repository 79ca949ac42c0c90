#pragma once

#include "TableImporter.h"

#include <QHash>
#include <QSet>

namespace ruvo {

// D14 and D16, the label formats: a "4R" record gives the size of an
// existing format, the "LR" records the printed fields of the formats. The
// fields of each format in the file are replaced by those of the file; the
// formats it does not carry keep theirs (a file export carries the user's
// formats only, never the printer's own).
class LabelFormatImporter : public TableImporter
{
public:
    explicit LabelFormatImporter(const ImportContext& context);

    bool wants(const QString& line) const override;
    bool begin() override;
    bool record(const QString& line) override;

private:
    bool readSize(const QString& line);
    bool readFields(const QString& line);
    bool addField(RecordFields& fields, qint64 format, int at);
    QVariant nameText(int field);

    bool replaceFields(qint64 format);
    bool isNew(qint64 format, qint64 field);

    PreparedStatement m_size;
    PreparedStatement m_insert;
    PreparedStatement m_remove;
    PreparedStatement m_name;
    Stamp m_formatStamp;
    Stamp m_fieldStamp;
    QHash<int, QVariant> m_names;
    QSet<qint64> m_replaced;    // formats whose old fields are gone
    QSet<qint64> m_fields;      // format x 1000 + field number of the fields read, logos aside
    QHash<qint64, int> m_logos; // logos read so far, by format
};

} // namespace ruvo
