// The row buffer's contract, apart from queries and engines: a cursor made of a list of rows.
#include "platform/db/RowBuffer.h"
#include "platform/db/Cursor.h"
#include "platform/db/SqlError.h"

#include <gtest/gtest.h>
#include <memory>

using namespace norva::platform::db;

namespace {

// Gives `rows` rows (value = row number), then fails with an engine error when `failAt` >= 0.
class ListCursor : public Cursor {
public:
    // destroyed is not owned and is written by the destructor, so it must outlive the cursor.
    ListCursor(int rows, int failAt, bool* destroyed)
        : m_rows(rows)
        , m_failAt(failAt)
        , m_destroyed(destroyed) {}
    ~ListCursor() override { *m_destroyed = true; }
    int columnCount() const override { return 1; }
    QString columnName(int) const override { return QStringLiteral("N"); }
    FieldClass columnClass(int) const override { return FieldClass::Integer; }
    bool fetch(QVector<QVariant>& row) override {
        // Tested before the end of the rows, so a failAt equal to rows would fail instead of
        // ending. The default of -1 never matches, since m_next starts at 0 and only grows.
        if (m_next == m_failAt)
            throw SqlError(QStringLiteral("conexão perdida"), QStringLiteral("08006"));
        if (m_next >= m_rows)
            return false;
        row.resize(1);
        row[0] = m_next++;
        return true;
    }

private:
    int m_rows;
    int m_failAt;
    int m_next = 0;
    bool* m_destroyed;
};

// Hands a test the cursor together with the flag that shows its release. A buffer that took the
// cursor has to let go of it before the Source is gone, which the tests reach by reading to the
// end, by an error or by reset().
struct Source {
    explicit Source(int rows, int failAt = -1) {
        cursor = std::make_unique<ListCursor>(rows, failAt, &destroyed);
    }
    // Declared before cursor, so that a cursor still held here is destroyed first and writes to a
    // live flag.
    bool destroyed = false;
    std::unique_ptr<Cursor> cursor;
};

// Joins the first column of the rows held, so one comparison checks both their values and their
// order.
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
    // Three rows take four calls: only the one that finds nothing tells the buffer that it is at
    // the end, and it releases the cursor at once.
    EXPECT_FALSE(b.fetch());
    EXPECT_TRUE(s.destroyed);
    EXPECT_FALSE(b.canFetch());
    EXPECT_FALSE(b.fetch());
    EXPECT_EQ(contents(b), QStringLiteral("0 1 2"));
    // Reading outside the rows or columns gives an invalid value or an empty row, not a failure.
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
    // Rows 0 and 1 have been read. The insert makes them "0 novo 1", and the next fetch appends
    // the cursor's third row, 2, behind them.
    b.insert(1, {QStringLiteral("novo")});
    b.setValue(0, 0, QStringLiteral("zero"));
    b.setValue(9, 0, QStringLiteral("fora")); // outside: ignored
    EXPECT_EQ(contents(b), QStringLiteral("zero novo 1"));
    b.fetch(); // the cursor goes on where it was
    EXPECT_EQ(contents(b), QStringLiteral("zero novo 1 2"));
    b.remove(0);
    b.setRow(0, {QStringLiteral("trocado")});
    EXPECT_EQ(contents(b), QStringLiteral("trocado 1 2"));
    // One row is still unread here; a reset without a new cursor drops the rows and the cursor
    // together.
    b.reset();
    EXPECT_TRUE(s.destroyed);
    EXPECT_TRUE(b.isEmpty());
    EXPECT_FALSE(b.canFetch());
}

TEST(RowBuffer, ReadOnceHoldsOnlyTheLastRowAndCountsThePassedOnes) {
    RowBuffer b;
    // Set before the cursor is handed over, so the mode holds from the first row.
    b.setReadOnce(true);
    Source s(1000);
    b.reset(std::move(s.cursor));
    int seen = 0;
    while (b.fetch())
        ++seen;
    EXPECT_EQ(seen, 1000);
    EXPECT_EQ(b.size(), 1);
    // The rows passed and the one held add up to the rows read: 999 + 1 = 1000. The current row
    // stays at index 0.
    EXPECT_EQ(b.passed(), 999);
    EXPECT_EQ(b.value(0, 0).toInt(), 999); // the end leaves the last row as it was
}

TEST(RowBuffer, AnEngineErrorReleasesTheCursorAndKeepsTheRowsRead) {
    RowBuffer b;
    // Two rows come through and the third fetch throws.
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
    // After the error the buffer behaves as at the end of the rows, so there is no second attempt
    // on the broken cursor.
    EXPECT_FALSE(b.canFetch());
    EXPECT_EQ(contents(b), QStringLiteral("0 1"));
}
