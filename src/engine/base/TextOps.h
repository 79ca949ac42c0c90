#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Small text conventions shared by every part of the program: numbers in the
// settings file, paths, addresses, SQL date literals and HTML escaping.
namespace ruvo {

// The leading-number rule: leading blanks are skipped and reading stops at
// the first character that cannot belong to the number, so "" and "abc" are 0.
double leadingNumber(QStringView text);
int leadingInt(QStringView text);

// A number in the sign-padded decimal form: " 1", "-1", " 2.5".
QString signPadded(double value);

// Blanks trimmed at both ends, then trailing path separators removed.
QString TrimPath(const QString& path);

// The n-th field (from 1) of text split at separator; beyond the last field "".
QString GetField(const QString& text, const QString& separator, int n);

// "192.168.001.010" -> "192.168.1.10"; missing or non-numeric parts become 0.
QString NormalizeIP(const QString& text);

// Bit i of flags for i = 0 .. count - 1; a count of 0 means 29.
QList<bool> FlagsToList(double flags, int count);
double ListToFlags(const QList<bool>& selected);

struct PathParts
{
    QString folder; // up to and including the last separator
    QString name;
};
PathParts SplitPath(const QString& path);

// "#3/7/2024#", kept for files and texts that carry dates in this form.
QString SqlDate(const QDate& date);

QString HtmlText(const QString& text);

// Replaces every occurrence of placeholder by value; the search goes on after
// the inserted value, so a value that contains the placeholder is left alone.
QString ReplacePlaceholder(const QString& text, const QString& placeholder, const QString& value);

} // namespace ruvo
