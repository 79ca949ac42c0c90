/*
 * Names the message-text numbers that the data file import and export show, so callers use
 * DataFileText names instead of bare numbers.
 */
#pragma once

// Numbers of the texts the data file import and export show.
namespace ruvo::DataFileText {

// The enum has no name, so each constant is a plain int wherever a text number is wanted; a
// changed value shows a different text.
enum : int
{
    Cancel = 1010,
    CancelTip = 1020,
    ReadingData = 2199,
    ImportButton = 4701,
    TableColumn = 4704,
    FileFilter = 4716,
    ImportTitle = 4717,
    ExportTitle = 4718,
    ImportWindowCaption = 5400,
    LineUnreadable = 5401,
    RecordTooShort = 5402,
    NoNumber = 5403,
    BrokenOff = 5404,
    NotHexadecimal = 5405,
    LogoShort = 5406,
    TableImported = 5407,
    TableUnchanged = 5408,
    NoRecords = 5409,
    CannotOpen = 5410,
    Cancelled = 5411,
    UnknownTable = 5412,
    DatabaseFailed = 5413,
    ImportCaption = 5414,
    LabelFilter = 5415,
    Counter = 5416,
    RecordTooLong = 5417,
    ExchangeWritten = 5420,
    ExchangeRead = 5421,
    NotExchangeFile = 5422,
    NoSuchFormat = 5423,
    NoSuchTable = 5424,
    ExchangeLineFailed = 5425,
    LabelExported = 5426,
    LabelImported = 5427,
    CannotWrite = 5428,
    PartCount = 5429,
    PartUnfit = 5430,
    UnknownDatabase = 5431,
    NoMainIndex = 5432,
    ValueCount = 5433,
};

} // namespace ruvo::DataFileText
