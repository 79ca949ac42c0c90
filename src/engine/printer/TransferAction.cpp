/*
 * Holds the fixed table of transfer actions and the writer functions they run. Each entry names a
 * source table, a selection and two writers, one for the communication program and one for the LBS
 * cable. TransferJob picks one of them by the request's mode, opens the selection and passes it in
 * an ActionRun. Most writers here only forward to a record writer; the LBS article writer opens
 * three more selections through ActionRun::open. Actions are found by exact name with a linear
 * search of the table.
 */
#include "TransferAction.h"

#include "ArticleLbsWriters.h"
#include "ArticleWriter.h"
#include "FixedWriters.h"
#include "KeyRecords.h"
#include "LabelWriters.h"
#include "LayoutWriters.h"
#include "TransferJob.h"

#include <array>

namespace ruvo {

namespace {

// Selections of the articles: active ones, all or the changed ones; the
// blocked ones travel over the LBS cable as X100B records in either case.
constexpr char Active[] = "F31 = 0";
constexpr char ActiveChanged[] = "F31 = 0 and \"Update\" = 1";
constexpr char Blocked[] = "F31 = 1";
// Has no F31 condition, so D14u selects every changed label format.
constexpr char Changed[] = "\"Update\" = 1";

bool articles(ActionRun& run)
{
    return ArticleWriter::OutputD05(run.context, run.rows);
}

// The LBS cable takes the articles' long texts and ingredient lines as
// records of their own, and the blocked articles as X100B records.
bool articlesLbs(ActionRun& run, const char* where)
{
    // The action's own rows go out as D05 records first. Any failed open or writer stops the run
    // at once; open has already put its database error on the stream.
    if (!ArticleWriter::OutputD05(run.context, run.rows))
        return false;
    SourceRows blocked;
    // The blocked selection does not depend on where, so a run of changed articles still sends
    // every blocked article.
    if (!run.open(QLatin1String(Blocked), blocked))
        return false;
    // The count is checked first because open sets no cursor for an empty selection; an empty
    // selection is not an error.
    if (blocked.count > 0 && !ArticleLbsWriters::OutputD05L(run.context, blocked, run.context.action))
        return false;
    SourceRows texts;
    if (!run.open(QLatin1String(where), texts) ||
        (texts.count > 0 && !ArticleLbsWriters::OutputD05X(run.context, texts)))
        return false;
    SourceRows lines;
    // A fresh SourceRows over the same selection, with its own cursor, so the ingredient lines
    // start again from the first row.
    if (!run.open(QLatin1String(where), lines) ||
        (lines.count > 0 && !ArticleLbsWriters::OutputD05Y(run.context, lines)))
        return false;
    return true;
}

bool allArticlesLbs(ActionRun& run)
{
    return articlesLbs(run, Active);
}

bool changedArticlesLbs(ActionRun& run)
{
    return articlesLbs(run, ActiveChanged);
}

bool labelFormats(ActionRun& run)
{
    return LabelWriters::OutputD14(run.context, run.rows);
}

bool headerTexts(ActionRun& run)
{
    return FixedWriters::OutputD02(run.context, run.rows);
}
bool customers(ActionRun& run)
{
    return FixedWriters::OutputD08(run.context, run.rows);
}
bool barcodes(ActionRun& run)
{
    return FixedWriters::OutputD22(run.context, run.rows);
}
bool recipes(ActionRun& run)
{
    return FixedWriters::OutputD30(run.context, run.rows, u'R');
}
bool notes(ActionRun& run)
{
    return FixedWriters::OutputD30(run.context, run.rows, u'C');
}
bool ingredientCodes(ActionRun& run)
{
    return FixedWriters::OutputD99(run.context, run.rows);
}
bool configurationLbs(ActionRun& run)
{
    return FixedWriters::OutputD45(run.context, run.rows, run.request.now);
}
// Through the communication program the printer's clock is set first.
bool configuration(ActionRun& run)
{
    // && stops at a failed clock record, so no D45 records follow it; configurationLbs leaves the
    // clock out.
    return KeyRecords::OutputS01(run.context, run.request.now) && configurationLbs(run);
}
bool operators(ActionRun& run)
{
    return KeyRecords::OutputD17(run.context, run.rows, false);
}
bool clock(ActionRun& run)
{
    return KeyRecords::OutputS01(run.context, run.request.now);
}
bool typedKeys(ActionRun& run)
{
    return KeyRecords::OutputKBS(run.context, run.request.typedKeys);
}
bool readingRequest(ActionRun& run)
{
    // No writer is involved, so the single request record is written and counted here; success is
    // whatever state the stream is in afterwards.
    run.context.out.write(KeyRecords::OutputX00());
    run.context.out.countRecord();
    return !run.context.out.failed();
}
bool layoutD01(ActionRun& run)
{
    return LayoutWriters::OutputD01(run.context, run.rows);
}
bool layoutD03(ActionRun& run)
{
    return LayoutWriters::OutputD03(run.context, run.rows);
}
bool layoutD12(ActionRun& run)
{
    return LayoutWriters::OutputD12(run.context, run.rows);
}
bool layoutD13(ActionRun& run)
{
    return LayoutWriters::OutputD13(run.context, run.rows);
}
bool layoutD15(ActionRun& run)
{
    return LayoutWriters::OutputD15(run.context, run.rows);
}
bool layoutD21(ActionRun& run)
{
    return LayoutWriters::OutputD21(run.context, run.rows);
}
bool logoList(ActionRun& run)
{
    return LabelWriters::OutputD20(run.context);
}

// Entries without a table run with empty rows. Z00 to Z02 have no writer for either way, so they
// add no records; they only mark requests. Only D05, D05u, D14 and D14u clear change marks.
const std::array<TransferAction, 25> actions{{
    // name, table, selection, caption, writer, LBS writer, marks, request
    {"D01", "D01", "", 2401, layoutD01, layoutD01},
    {"D02", "D02", "", 2403, headerTexts, headerTexts},
    {"D03", "D03", "", 2404, layoutD03, nullptr},
    {"D05", "D05", Active, 2402, articles, allArticlesLbs, true},
    {"D05u", "D05", ActiveChanged, 2419, articles, changedArticlesLbs, true},
    {"D08", "D08", "", 2405, customers, nullptr},
    {"D12", "D12", "", 2406, layoutD12, layoutD12},
    {"D13", "D13", "", 2407, layoutD13, layoutD13},
    {"D14", "D14", "", 2408, labelFormats, labelFormats, true},
    {"D14u", "D14", Changed, 2420, labelFormats, labelFormats, true},
    {"D15", "D15", "", 2409, layoutD15, layoutD15},
    {"D17", "D17", "", 2410, operators, nullptr},
    {"D20", "D20", "", 2412, logoList, logoList},
    {"D21", "D21", "", 2413, layoutD21, layoutD21},
    {"D22", "D22", "", 2414, barcodes, nullptr},
    {"D30", "D30", "", 2415, recipes, nullptr},
    {"D31", "D31", "", 2416, notes, nullptr},
    {"D45", "D45", "", 2417, configuration, configurationLbs},
    {"D99", "D99", "", 2418, ingredientCodes, ingredientCodes},
    {"S01", nullptr, "", 2411, clock, nullptr},
    {"KBS", nullptr, "", 2425, typedKeys, nullptr},
    {"X00", nullptr, "", 2421, readingRequest, nullptr, false, true},
    {"Z00", nullptr, "", 2422, nullptr, nullptr, false, true},
    {"Z01", nullptr, "", 2423, nullptr, nullptr, false, true},
    {"Z02", nullptr, "", 2424, nullptr, nullptr, false, true},
}};

} // namespace

// A view of a static array, valid for the whole run of the program.
std::span<const TransferAction> TransferActions::all()
{
    return actions;
}

const TransferAction* TransferActions::find(QStringView name)
{
    for (const TransferAction& action : actions) {
        // The comparison is exact and case-sensitive. Since every name in the table is unique, the
        // first match is the only one.
        if (name == QLatin1String(action.name))
            return &action;
    }
    return nullptr;
}

} // namespace ruvo
