#pragma once

#include "WriterContext.h"

#include <QImage>

// Label formats and logos as transfer records.
namespace ruvo::LabelWriters {

// Header and field records of every selected format above 20.
bool OutputD14(WriterContext& context, SourceRows& rows, const QString& layoutName = QStringLiteral("D14"));

// The 19-character entry of one printed field (D16 row values by position).
QString fieldEntry(const QVariantList& d16Row);

// Size records, picture records and the closing list of every logo the
// printer holds (PrinterLogo::isSent).
bool OutputD20(WriterContext& context);

// The picture data of a logo as hexadecimal digits, four pixels a digit.
QString logoDigits(const QImage& picture);
// The picture records of one logo slot.
bool WriteLogo(WriterContext& context, const QString& digits, int slot);

} // namespace ruvo::LabelWriters
