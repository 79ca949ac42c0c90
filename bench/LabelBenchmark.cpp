/*
 * Times the label designer on format 21 of a master made with the sample data. Drawing is timed
 * once with the format's own fields. Then every field of the catalogue is ticked and the format is
 * saved, and loading, drawing and saving are timed again through bestOf with the given number of
 * repetitions. The times are printed in milliseconds; the exit code is 1 when any of the last
 * three is negative.
 */
#include "LabelBenchmark.h"

#include "Timing.h"
#include "designers/LabelDocument.h"
#include "designers/LabelPainter.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace ruvo::bench {

int runLabelBenchmark(int repetitions, QTextStream& out)
{
    QTemporaryDir dir;
    DatabaseHandle master(QStringLiteral("bench-label-master"));
    DatabaseHandle system(QStringLiteral("bench-label-system"));
    master.setPath(dir.filePath(QStringLiteral("master.db")));
    system.setPath(dir.filePath(QStringLiteral("system.db")));
    QString error;
    if (!InstallationData::createDatabase(master, {QStringLiteral("master"), QStringLiteral("sample")},
                                          error) ||
        !InstallationData::createDatabase(system, {QStringLiteral("system")}, error)) {
        out << "installation failed: " << error << Qt::endl;
        return 1;
    }
    // Texts by number are plain placeholders, so no text table is needed.
    const auto textOf = [](int number) { return QStringLiteral("Text %1").arg(number); };
    LabelDocument doc;
    DbError dbError;
    if (!doc.load(master.db(), system.db(), 21, textOf, dbError)) {
        out << "loading failed: " << dbError.description << Qt::endl;
        return 1;
    }
    // The drawing target is a screen-sized 1920 by 1200 image.
    QImage screen(1920, 1200, QImage::Format_ARGB32_Premultiplied);
    LabelPainter painter(doc);
    const auto draw = [&] {
        QPainter p(&screen);
        p.setRenderHint(QPainter::Antialiasing);
        // The same factor on both axes fits the frame's width to 1920 pixels and keeps its shape;
        // e.g. a frame 480 wide is drawn at scale 4.
        p.scale(1920.0 / painter.frame().width(), 1920.0 / painter.frame().width());
        painter.paint(p, 3);
        return true;
    };
    const double paintSample = bestOf(repetitions, draw);
    // Counted before the ticking below, so this is the sample format's own number of fields.
    const int sampleFields = int(doc.printedFields().size());
    // Ticks each catalogue definition, so the drawings after this include every field.
    for (const LabelFieldDefinition& def : doc.catalogue().definitions())
        doc.tick(def.number);
    const int printed = int(doc.printedFields().size());
    // Saved, so the timed loads read the format with every field.
    if (const SaveOutcome outcome = doc.Daten_sichern(master.db()); !outcome.ok()) {
        out << "saving failed: " << outcome.error.description << Qt::endl;
        return 1;
    }

    const double load =
        bestOf(repetitions, [&] { return doc.load(master.db(), system.db(), 21, textOf, dbError); });
    const double paint = bestOf(repetitions, draw);
    const double save = bestOf(repetitions, [&] {
        // The name switches between "A" and "B", so every timed save has a change to write.
        doc.setName(doc.header().name == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A"));
        return doc.Daten_sichern(master.db()).ok();
    });
    out << "draw sample format (" << sampleFields << " fields) ms: " << QString::number(paintSample, 'f', 2)
        << Qt::endl;
    out << "printed fields: " << printed << Qt::endl;
    out << "open format ms: " << QString::number(load, 'f', 2) << Qt::endl;
    out << "draw label ms: " << QString::number(paint, 'f', 2) << Qt::endl;
    out << "save format ms: " << QString::number(save, 'f', 2) << Qt::endl;
    return load < 0 || paint < 0 || save < 0 ? 1 : 0;
}

} // namespace ruvo::bench
