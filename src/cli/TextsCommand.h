/*
 * Declares the texts command, which has two forms: export takes no further argument, and import
 * takes exactly one file. Both need --language. --format and --out only affect export, and import
 * always reads PO.
 */
#pragma once

#include "CliCommand.h"

namespace ruvo::cli {

// One language of the text table out to a file for translators, or a
// translated PO file back in.
class TextsCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("texts"); }
    QString summary() const override
    {
        return QStringLiteral("Export one language of the texts as PO or LanData file, or import a PO file.");
    }
    QString usage() const override
    {
        return QStringLiteral("texts export --language K [--format po|landata] [--out FILE] | "
                              "texts import FILE.po --language K");
    }
    QList<QCommandLineOption> options() const override { return {m_language, m_format, m_out}; }
    int run(const QCommandLineParser& parser, CliEnvironment& env) override;

private:
    int exportTexts(const QCommandLineParser& parser, CliEnvironment& env, int language);
    int importTexts(const QString& file, CliEnvironment& env, int language);

    QCommandLineOption m_language{QStringLiteral("language"), QStringLiteral("Language 1 .. 9."),
                                  QStringLiteral("K")};
    // The fourth argument makes po the default, so the format check in run() fails only when a
    // different value is given.
    QCommandLineOption m_format{QStringLiteral("format"),
                                QStringLiteral("po (default) or landata (lines \"ID;text;\")."),
                                QStringLiteral("FORMAT"), QStringLiteral("po")};
    // When left out, the path comes from LanDataExport::defaultPath, and for PO its extension is
    // replaced.
    QCommandLineOption m_out{
        QStringLiteral("out"),
        QStringLiteral("The file to write; LanData/LanDataK.po or .txt of the home unless given."),
        QStringLiteral("FILE")};
};

} // namespace ruvo::cli
