#pragma once

#include "base/WorkstationSettings.h"

#include <QList>
#include <QPair>
#include <QString>

namespace ruvo {

// The look of the HTML reports, kept in ruvoRep.ini in the home folder,
// section [ReportDefaults]. Opening reads every key with its default and
// writes the complete set straight back, so a user who wants to change the
// look finds every key in the file.
class ReportSettings
{
public:
    static constexpr char Section[] = "ReportDefaults";
    static constexpr int MaxPadding = 4;

    static QString filePath(const QString& home);

    // Reads the file below home and writes it back complete. writeError is
    // set when the file could not be written; the values read still apply.
    static ReportSettings open(const QString& home, QString* writeError = nullptr);
    // The defaults alone, as a new installation has them.
    static ReportSettings defaults(const QString& home);

    QString value(const QString& key) const;
    // Changes a key (the page settings edit four of them); save() writes it.
    void setValue(const QString& key, const QString& value);
    bool save(QString* error = nullptr) const;

    QString pageBackground() const { return value(QStringLiteral("PageBackground")); }
    QString tableColor() const { return value(QStringLiteral("TableColor")); }
    QString shadowColor() const { return value(QStringLiteral("TableShadowColor")); }
    int pageHeight() const { return value(QStringLiteral("PageHeight")).toInt(); }
    int tableWidth() const { return value(QStringLiteral("TableWidth")).toInt(); }
    int tableWidthL() const { return value(QStringLiteral("TableWidthL")).toInt(); }
    int cellPadding() const { return value(QStringLiteral("TableCellPadding")).toInt(); }
    int cellSpacing() const { return value(QStringLiteral("TableCellSpacing")).toInt(); }
    int border() const { return value(QStringLiteral("TableBorder")).toInt(); }

    // Rows of a portrait page: the page height less what the cell padding
    // takes from it (six rows for every point of padding), at least one.
    int rowsPerPage() const;

    // Values out of their range that took their default when read.
    const QList<RejectedSetting>& rejected() const { return m_rejected; }

private:
    explicit ReportSettings(QString home);
    void applyRules();

    QString m_home;
    QList<QPair<QString, QString>> m_values; // in the order written
    QList<RejectedSetting> m_rejected;
};

} // namespace ruvo
