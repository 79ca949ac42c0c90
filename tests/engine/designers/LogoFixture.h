#pragma once

#include "printer/LogoBitmap.h"
#include "store/DatabaseHandle.h"
#include "store/InstallationData.h"
#include "store/Sql.h"

#include <QBuffer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A master database made from the installation data (the sample shop's logo
// 11 included) in a folder of its own, and small pictures for the tests.
class LogoFixture
{
public:
    LogoFixture()
    {
        m_master = std::make_unique<ruvo::DatabaseHandle>(QStringLiteral("logo-%1").arg(quintptr(this)));
        m_master->setPath(m_dir.filePath(QStringLiteral("ruvodat.db")));
        QString error;
        m_ready = ruvo::InstallationData::createDatabase(
            *m_master, {QStringLiteral("master"), QStringLiteral("sample")}, error);
        if (!m_ready)
            qWarning("%s", qPrintable(error));
    }

    bool ready() const { return m_ready; }
    QSqlDatabase master() const { return m_master->db(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Every value of D20 and the UPD marks as text: what a refused save must leave alone.
    QString snapshot() const
    {
        QString text;
        for (const char* sql : {"select * from D20 order by rowid", "select * from UPD order by rowid"}) {
            QSqlQuery query = ruvo::Sql::select(master(), QLatin1String(sql));
            while (query.next()) {
                for (int i = 0; i < query.record().count(); ++i)
                    text += query.value(i).toString() + u'|';
                text += u'\n';
            }
        }
        return text;
    }

    // A white picture of the size with one black dot at the top left.
    static QImage picture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(0, 0, qRgb(0, 0, 0));
        return image;
    }

    static QByteArray encoded(const QImage& image, const char* format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

    // A two-colour GIF of the picture by the black rule. Qt writes no GIF, so
    // the codes go out unpacked: a clear code before every second pixel keeps
    // them three bits wide.
    static QByteArray gif(const QImage& image)
    {
        const QImage flat = image.convertToFormat(QImage::Format_RGB32);
        QByteArray bytes("GIF89a");
        const auto put16 = [&bytes](int value) { bytes.append(char(value & 0xFF)).append(char(value >> 8)); };
        put16(flat.width());
        put16(flat.height());
        bytes.append("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 9); // palette: black, white
        bytes.append(',');
        put16(0);
        put16(0);
        put16(flat.width());
        put16(flat.height());
        bytes.append('\0').append('\2'); // no local palette; codes of 2 + 1 bits
        QByteArray codes;
        quint32 pending = 0;
        int bits = 0;
        const auto code = [&](quint32 value) {
            pending |= value << bits;
            for (bits += 3; bits >= 8; bits -= 8, pending >>= 8)
                codes.append(char(pending & 0xFF));
        };
        for (int i = 0; i < flat.width() * flat.height(); ++i) {
            if (i % 2 == 0)
                code(4);
            code(ruvo::LogoBitmap::isBlack(flat.pixel(i % flat.width(), i / flat.width())) ? 0 : 1);
        }
        code(5);
        if (bits > 0)
            codes.append(char(pending & 0xFF));
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            bytes.append(char(block.size())).append(block);
        }
        return bytes.append('\0').append(';');
    }

    QString file(const QString& name, const QByteArray& bytes) const
    {
        QFile out(path(name));
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return out.fileName();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ruvo::DatabaseHandle> m_master;
    bool m_ready = false;
};
