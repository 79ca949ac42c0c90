#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace ruvo {

// A week of readings from the sample shop's printer, ending on the day the
// installation is made, so the sales reports show something on a fresh start.
namespace SampleSales {

constexpr int Days = 7;

// Fills the sales tables in one transaction: the current totals of today
// (T01, T02) and the stored readings of each of the last Days days (Z01 to
// Z04). False with error set when a statement fails; nothing is kept then.
bool fill(const QSqlDatabase& sales, const QDate& today, QString* error = nullptr);

} // namespace SampleSales

} // namespace ruvo
