#pragma once

#include "TableImporter.h"

#include <QHash>

namespace ruvo {

// D14 and D16, the label formats: a "4R" record gives the size of an
// existing format, the "LR" records the printed fields of the formats. The
// fields of all formats are replaced by those of the file.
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

    SqliteStatement m_size;
    SqliteStatement m_insert;
    SqliteStatement m_name;
    QHash<int, QVariant> m_names;
    qint64 m_format = -1; // of the last "LR" record; its logos are counted
    int m_logos = 0;
};

} // namespace ruvo
