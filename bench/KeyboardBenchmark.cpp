/*
 * Times the keyboard designer's document over a shop of count articles. The shop is created,
 * keyboard 1 is saved, and every key of levels 1 and 2 gets an article before the keyboard is
 * saved again. Then reopening the keyboard, refilling its article list and an edit-undo-save cycle
 * are each timed through bestOf3, after a reset of peak memory. The figures are printed one per
 * line; the exit code is 1 when any time is negative.
 */
#include "KeyboardBenchmark.h"

#include "ArticleFactory.h"
#include "ProcessMemory.h"
#include "Timing.h"
#include "designers/KeyboardDocument.h"
#include "designers/KeyboardPayload.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUndoStack>
#include <algorithm>
#include <functional>

namespace ruvo::bench {

int runKeyboardBenchmark(int count, QTextStream& out)
{
    QTemporaryDir dir;
    QString error;
    DatabaseHandle master(QStringLiteral("bench-keyboard-master"));
    DatabaseHandle system(QStringLiteral("bench-keyboard-system"));
    master.setPath(dir.filePath(QStringLiteral("ruvodat.db")));
    system.setPath(dir.filePath(QStringLiteral("ruvosys.db")));
    if (!InstallationData::createDatabase(master, {QStringLiteral("master")}, error) ||
        !InstallationData::createDatabase(system, {QStringLiteral("system")}, error) ||
        !fillArticles(master.db(), count, error)) {
        out << "error: " << (error.isEmpty() ? master.lastError().description : error) << Qt::endl;
        return 1;
    }
    KeyboardDocument document(master.db(), system.db());
    if (!document.SaveNewKeyboard(1, 1, QStringLiteral("Bench"), error)) {
        out << "error: " << error << Qt::endl;
        return 1;
    }
    // Every key of both levels carries an article, as in a full shop.
    const QList<KeyboardArticle> articles = document.availableArticles();
    // placed counts every key of both levels, even keys left empty once the articles run out; e.g.
    // 100 keys and 150 articles give placed 200 with 150 keys filled.
    int placed = 0;
    for (int level = 1; level <= 2; ++level) {
        for (const KeyPlace& place : document.places()) {
            if (placed < articles.size())
                document.drop(place.key, level,
                              KeyboardPayload::article(articles[placed].number, articles[placed].name));
            ++placed;
        }
    }
    if (!document.SaveData(error).ok()) {
        out << "error: " << error << Qt::endl;
        return 1;
    }

    // Reset after the setup, so peak memory covers the timed steps.
    resetPeakRss();
    const double opened = bestOf3([&] { return document.LoadKeyboard(1, error); });
    int listed = 0;
    const double refilled = bestOf3([&] {
        listed = int(document.availableArticles().size());
        // An empty list only counts as success when every article was placed on a key.
        return listed > 0 || count <= placed;
    });
    const double saved = bestOf3([&] {
        // Clearing a key and undoing it leaves the content as it was, so every run saves the same
        // keyboard.
        document.Clearlabel3(document.places().first().key, 1);
        document.undoStack()->undo();
        return document.SaveData(error, true).ok();
    });

    out << "articles: " << count << '\n'
        << "keys: " << document.places().size() << '\n'
        << "open_ms: " << ms(opened) << '\n'
        << "list_refill_ms: " << ms(refilled) << '\n'
        << "list_rows: " << listed << '\n'
        << "save_ms: " << ms(saved) << '\n'
        << "runs: 3\n"
        << "peak_rss_mb: " << QString::number(peakRssMb(), 'f', 1) << Qt::endl;
    return opened < 0 || refilled < 0 || saved < 0 ? 1 : 0;
}

} // namespace ruvo::bench
