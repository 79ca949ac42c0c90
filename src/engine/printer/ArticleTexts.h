#pragma once

#include <QString>

// The printer's article text form: every character takes two positions (a
// blank, then the character) and "#" with four characters is a code the
// printer expands.
namespace ruvo::ArticleTexts {

// Ingredient lines of the L400 records: lines of 24 characters; codes as "A",
// the code and a blank. noComma (option 4) puts a blank and character 21
// after each code; unbound (option 2) ends a text with codes with a blank and
// character 24.
QString ConvIng2(const QString& text, bool noComma, bool unbound);
// The same into a buffer the caller keeps.
QStringView ConvIng2Into(QStringView text, bool noComma, bool unbound, QString& buffer);

// Ingredient texts of the X200 records: line breaks dropped, codes as the
// four characters alone.
QString ConvIng(const QString& text);

// Texts of the XB00 records: as ConvIng with lines of 112 characters.
QString ConvIng1(const QString& text);

} // namespace ruvo::ArticleTexts
