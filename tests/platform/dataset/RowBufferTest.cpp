// The row buffer's contract, apart from queries and engines: a cursor made of a list of rows.
#include "platform/dataset/RowBuffer.h"
#include "platform/db/Cursor.h"
#include "platform/db/PackedRow.h"
#include "platform/engines/sqlite/SqliteCursor.h"
#include "platform/sql/SqlError.h"
#include "tests/support/ListCursor.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <vector>

using namespace norva::platform::db;
using norva::testsupport::ListCursor;

namespace {

struct Source {
    explicit Source(int rows, int failAt = -1) {
        cursor = std::make_unique<ListCursor>(rows, failAt, &destroyed);
    }
    bool destroyed = false;
    std::unique_ptr<Cursor> cursor;
};

QString contents(const RowBuffer& b) {
    QStringList out;
    for (int r = 0; r < b.size(); ++r)
        out << b.value(r, 0).toString();
    return out.join(QLatin1Char(' '));
}

} // namespace

TEST(RowBuffer, ReadsOneRowPerFetchAndReleasesTheCursorAtTheEnd) {
    RowBuffer b;
    Source s(3);
    b.reset(std::move(s.cursor));
    EXPECT_TRUE(b.isEmpty());
    EXPECT_TRUE(b.canFetch());
    EXPECT_TRUE(b.fetch());
    EXPECT_EQ(b.size(), 1);
    EXPECT_TRUE(b.fetch());
    EXPECT_TRUE(b.fetch());
    EXPECT_FALSE(s.destroyed); // the end is not known yet
    EXPECT_FALSE(b.fetch());
    EXPECT_TRUE(s.destroyed);
    EXPECT_FALSE(b.canFetch());
    EXPECT_FALSE(b.fetch());
    EXPECT_EQ(contents(b), QStringLiteral("0 1 2"));
    EXPECT_FALSE(b.value(3, 0).isValid());
    EXPECT_FALSE(b.value(0, 1).isValid());
    EXPECT_TRUE(b.row(-1).isEmpty());
}

TEST(RowBuffer, EditsShiftLaterRowsAndLeaveTheCursorAlone) {
    RowBuffer b;
    Source s(4);
    b.reset(std::move(s.cursor));
    b.fetch();
    b.fetch();
    b.insert(1, {QStringLiteral("novo")});
    b.setValue(0, 0, QStringLiteral("zero"));
    b.setValue(9, 0, QStringLiteral("fora")); // outside: ignored
    EXPECT_EQ(contents(b), QStringLiteral("zero novo 1"));
    b.fetch(); // the cursor goes on where it was
    EXPECT_EQ(contents(b), QStringLiteral("zero novo 1 2"));
    b.remove(0);
    b.setRow(0, {QStringLiteral("trocado")});
    EXPECT_EQ(contents(b), QStringLiteral("trocado 1 2"));
    b.reset();
    EXPECT_TRUE(s.destroyed);
    EXPECT_TRUE(b.isEmpty());
    EXPECT_FALSE(b.canFetch());
}

TEST(RowBuffer, ReadOnceHoldsOnlyTheLastRowAndCountsThePassedOnes) {
    RowBuffer b;
    b.setReadOnce(true);
    Source s(1000);
    b.reset(std::move(s.cursor));
    int seen = 0;
    while (b.fetch())
        ++seen;
    EXPECT_EQ(seen, 1000);
    EXPECT_EQ(b.size(), 1);
    EXPECT_EQ(b.passed(), 999);
    EXPECT_EQ(b.value(0, 0).toInt(), 999); // the end leaves the last row as it was
}

TEST(RowBuffer, AnEngineErrorReleasesTheCursorAndKeepsTheRowsRead) {
    RowBuffer b;
    Source s(5, 2);
    b.reset(std::move(s.cursor));
    b.fetch();
    b.fetch();
    try {
        b.fetch();
        FAIL() << "expected the engine's error";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.code(), QStringLiteral("08006"));
    }
    EXPECT_TRUE(s.destroyed);
    EXPECT_FALSE(b.canFetch());
    EXPECT_EQ(contents(b), QStringLiteral("0 1"));
}

// Rows are kept packed; every value must come back as it went in: type, nullness and all.
TEST(RowBuffer, ValuesComeBackExactlyAsTheyWentIn) {
    const QDateTime local(QDate(2024, 2, 29), QTime(23, 59, 58, 999));
    const QList<QVariant> values = {
        QVariant(),
        QVariant(QMetaType::fromType<qint64>()),
        QVariant(QMetaType::fromType<QDateTime>()),
        QVariant(QString()),
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("Depósito São João")),      // Latin-1
        QVariant(QStringLiteral("Łódź — 東京 \U0001F600")), // beyond Latin-1
        QVariant(QString(300, QLatin1Char('x'))),           // a length over one byte
        QVariant(qint64(0)),
        QVariant(qint64(-1)),
        QVariant(std::numeric_limits<qint64>::min()),
        QVariant(std::numeric_limits<qint64>::max()),
        QVariant(int(-123456)),
        QVariant(1234.5),
        QVariant(-0.0),
        QVariant(std::numeric_limits<double>::denorm_min()),
        QVariant(QByteArray("\0\x01\xff", 3)),
        QVariant(QByteArray()),
        QVariant(QByteArray("")),
        QVariant(local),
        QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC)),
        QVariant(QDateTime()),
        QVariant(QDate(2024, 1, 31)),
        QVariant(true),
        QVariant(QChar(u'ç')),
    };
    RowBuffer b;
    b.insert(0, values);
    b.insert(0, {QStringLiteral("antes")});
    const RowBuffer::Row back = b.row(1);
    ASSERT_EQ(back.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariant& in = values.at(i);
        EXPECT_EQ(back.at(i).metaType(), in.metaType());
        EXPECT_EQ(back.at(i).isNull(), in.isNull());
        EXPECT_EQ(back.at(i), in);
        EXPECT_EQ(b.value(1, i), in); // one value, without the rest of the row
    }
    EXPECT_EQ(back.at(3).toString().isNull(), true);
    EXPECT_EQ(back.at(4).toString().isNull(), false);
    EXPECT_EQ(back.at(17).toByteArray().isNull(), true);
    EXPECT_EQ(back.at(18).toByteArray().isNull(), false);
    EXPECT_EQ(back.at(19).toDateTime().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(back.at(20).toDateTime().timeSpec(), Qt::UTC);
    EXPECT_FALSE(b.value(1, int(values.size())).isValid());
}

// A row changed many times is packed again each time; the space the old forms leave is taken
// back, and no row loses or mixes its values on the way.
TEST(RowBuffer, ChangedRowsKeepTheirValuesWhileTheSpaceIsTakenBack) {
    RowBuffer b;
    Source s(2000);
    b.reset(std::move(s.cursor));
    while (b.fetch()) {
    }
    const QString longText(500, QLatin1Char('a'));
    for (int round = 0; round < 20; ++round)
        for (int r = 0; r < b.size(); r += 3)
            b.setRow(r, {longText + QString::number(round * 10000 + r)});
    b.remove(0);
    b.insert(5, {QStringLiteral("inserida")});
    ASSERT_EQ(b.size(), 2000);
    for (int r = 0; r < b.size(); ++r) {
        const int original = r < 5 ? r + 1 : (r == 5 ? -1 : r);
        if (original < 0)
            EXPECT_EQ(b.value(r, 0).toString(), QStringLiteral("inserida"));
        else if (original % 3 == 0)
            EXPECT_EQ(b.value(r, 0).toString(), longText + QString::number(190000 + original));
        else
            EXPECT_EQ(b.value(r, 0).toInt(), original);
    }
    // 20 rounds of ~670 rows of ~500 bytes were written; only about one round is in use.
    EXPECT_LT(b.memoryUsed(), size_t(4 * 700 * 510 + 64 * 1024));
}

// The row index is kept in chunks of 65,536 rows: rows inserted and removed on either side of a
// chunk's edge, and at the ends, shift every later row by one across the chunks.
TEST(RowBuffer, EditsShiftRowsAcrossTheChunksOfTheIndex) {
    RowBuffer b;
    Source s(140000);
    b.reset(std::move(s.cursor));
    while (b.fetch()) {
    }
    std::vector<int> expected(140000);
    for (int r = 0; r < 140000; ++r)
        expected[size_t(r)] = r;
    const auto insert = [&](int at, int value) {
        b.insert(at, {value});
        expected.insert(expected.begin() + at, value);
    };
    const auto remove = [&](int at) {
        b.remove(at);
        expected.erase(expected.begin() + at);
    };
    insert(0, -1);
    insert(65535, -2);
    insert(65536, -3);
    insert(131072, -4);
    insert(b.size(), -5);
    remove(65535);
    remove(65536);
    remove(0);
    remove(b.size() - 1);
    remove(131071);
    ASSERT_EQ(b.size(), int(expected.size()));
    int wrong = 0;
    for (int r = 0; r < b.size(); ++r)
        wrong += b.value(r, 0).toInt() != expected[size_t(r)];
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(b.value(65535, 0).toInt(), expected[65535]);
    EXPECT_EQ(b.value(65536, 0).toInt(), expected[65536]);
}

// The SQLite cursor packs text straight from the engine; what it packs must be what it reads as
// variants, for every kind of column and value.
TEST(RowBuffer, SqliteCursorPacksWhatItReads) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    const char* setup =
        "CREATE TABLE T (I NUMBER(10), F NUMBER(12,2), S VARCHAR2(20), D DATE, B BLOB, X);"
        "INSERT INTO T VALUES (1, 2, 'abc', '2024-02-29 10:11:12', x'00ff', 'livre');"
        "INSERT INTO T VALUES (3.0, 2.5, 'Depósito', 'não é data', 'texto', 7);"
        "INSERT INTO T VALUES (NULL, NULL, '', NULL, NULL, 'Łódź 東京');"
        "INSERT INTO T VALUES (1e30, 'x', 42, '2024-01-31', 'ção', x'41');";
    ASSERT_EQ(sqlite3_exec(db, setup, nullptr, nullptr, nullptr), SQLITE_OK);
    const QString sql = QStringLiteral("SELECT I, F, S, D, B, X, S || X FROM T");
    {
        SqliteCursor variants(db, sql, {});
        SqliteCursor packed(db, sql, {});
        QVector<QVariant> row;
        PackedRow::Bytes bytes;
        RowSink sink(bytes);
        int rows = 0;
        while (variants.fetch(row)) {
            bytes.clear();
            ASSERT_TRUE(packed.fetchInto(sink));
            const RowBuffer::Row back = PackedRow::unpack(bytes.data());
            ASSERT_EQ(back.size(), row.size());
            for (int c = 0; c < row.size(); ++c) {
                SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(rows).arg(c).toStdString());
                EXPECT_EQ(back.at(c).metaType(), row.at(c).metaType());
                EXPECT_EQ(back.at(c), row.at(c));
            }
            ++rows;
        }
        EXPECT_EQ(rows, 4);
        EXPECT_FALSE(packed.fetchInto(sink));
    }
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}
