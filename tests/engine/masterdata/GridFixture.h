#pragma once

#include "store/DatabaseHandle.h"
#include "store/Sql.h"
#include "store/Transaction.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A database file with the table T of count rows for the grid tests:
// F1 the row number 1..count, F2 one of 50 names (20 rows each in 1000, in
// an order unlike F1's), F3 a price, F4 a group number 1..4 (null for every
// tenth row).
class GridFixture
{
public:
    static QString nameOf(int n)
    {
        return QStringLiteral("Name%1").arg((n * 37) % 50, 2, 10, QLatin1Char('0'));
    }
    static double priceOf(int n) { return (n % 13) * 0.25; }
    static QVariant groupOf(int n) { return n % 10 == 0 ? QVariant() : QVariant(n % 4 + 1); }

    bool create(int count)
    {
        m_handle = std::make_unique<ruvo::DatabaseHandle>(QStringLiteral("grid-%1").arg(quintptr(this)));
        m_handle->setPath(m_dir.filePath(QStringLiteral("grid.db")));
        if (!m_handle->createNew())
            return false;
        if (!ruvo::Sql::exec(db(),
                             QStringLiteral("create table T (F1 integer, F2 text, F3 double, F4 integer)")))
            return false;
        ruvo::Transaction transaction(db());
        QSqlQuery insert(db());
        insert.prepare(QStringLiteral("insert into T values (?, ?, ?, ?)"));
        for (int n = 1; n <= count; ++n) {
            insert.addBindValue(n);
            insert.addBindValue(nameOf(n));
            insert.addBindValue(priceOf(n));
            insert.addBindValue(groupOf(n));
            if (!insert.exec())
                return false;
        }
        return transaction.commit();
    }

    QSqlDatabase db() const { return m_handle->db(); }
    QString path() const { return m_handle->path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ruvo::DatabaseHandle> m_handle;
};
