// The row set's contract on its own: rows from a cursor made of a list, no query, no engine.
#include "platform/dataset/RowSet.h"
#include "platform/dataset/RowFollower.h"
#include "platform/db/Cursor.h"
#include "tests/support/ListCursor.h"
#include "tests/support/QStringPrinter.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using namespace norva::platform::db;
using norva::testsupport::ListCursor;

namespace {

// Opens `set` on `rows` rows the way a dataset does: the first row already read.
void openOn(RowSet& set, int rows, bool readOnce = false) {
    auto cursor = std::make_unique<ListCursor>(rows);
    RowSet::Row first;
    const bool any = cursor->fetch(first);
    set.open(std::move(cursor), any ? &first : nullptr, readOnce);
}

// What the set tells of its rows and position, in order, with what it looked like when it told.
struct SignalLog : RowSetObserver {
    void rowSetChanged(Change change, int r) override {
        QString what;
        switch (change) {
        case Change::Fetched:
            what = QStringLiteral("fetched");
            break;
        case Change::Current:
            what = QStringLiteral("current");
            break;
        case Change::State:
            what = QStringLiteral("state");
            break;
        case Change::Reset:
            what = QStringLiteral("reset");
            break;
        case Change::AboutToInsert:
            what = QStringLiteral("inserting%1").arg(r);
            break;
        case Change::Inserted:
            what = QStringLiteral("inserted%1=%2").arg(r).arg(set->value(r, 0).toString());
            break;
        case Change::AboutToRemove:
            what = QStringLiteral("removing%1").arg(r);
            break;
        case Change::Removed:
            what = QStringLiteral("removed%1").arg(r);
            break;
        case Change::Field:
        case Change::Row:
            return; // values: the caller's to announce, not the set's
        }
        entries << QStringLiteral("%1@%2/%3").arg(what).arg(set->current()).arg(set->size());
    }
    QString take() {
        const QString s = entries.join(QLatin1Char(' '));
        entries.clear();
        return s;
    }
    const RowSet* set = nullptr;
    QStringList entries;
};

struct Follower : RowFollower {
    void shiftForInsert(int row) override { log << QStringLiteral("+%1").arg(row); }
    void shiftForRemove(int row) override { log << QStringLiteral("-%1").arg(row); }
    QStringList log;
};

} // namespace

TEST(RowSet, MovesReadAsFarAsTheyNeedAndKeepBofAndEofTrue) {
    SignalLog signals;
    RowSet set(&signals);
    signals.set = &set;
    openOn(set, 3);
    EXPECT_EQ(set.current(), 0);
    EXPECT_TRUE(set.bof());
    EXPECT_FALSE(set.eof());
    EXPECT_EQ(set.size(), 1);
    EXPECT_EQ(signals.take(), QString()); // opening is the dataset's to announce

    set.next();
    EXPECT_EQ(signals.take(), QStringLiteral("fetched@1/2 current@1/2"));
    EXPECT_FALSE(set.bof());
    set.next();
    set.next(); // past the last row: eof, nothing moves
    EXPECT_EQ(set.current(), 2);
    EXPECT_TRUE(set.eof());
    EXPECT_FALSE(set.canFetch());
    signals.take();

    set.prior();
    EXPECT_FALSE(set.eof());
    set.prior();
    set.prior(); // before the first row: bof, nothing moves
    EXPECT_EQ(set.current(), 0);
    EXPECT_TRUE(set.bof());
    EXPECT_EQ(signals.take(), QStringLiteral("current@1/3 current@0/3"));

    EXPECT_FALSE(set.moveTo(3)); // no such row: nothing moves, nothing said
    EXPECT_FALSE(set.moveTo(-1));
    EXPECT_EQ(set.current(), 0);
    EXPECT_TRUE(set.moveTo(0)); // already there: no signal
    EXPECT_EQ(signals.take(), QString());
    set.last();
    EXPECT_EQ(set.current(), 2);
    EXPECT_TRUE(set.eof());
    EXPECT_FALSE(set.bof());
}

TEST(RowSet, LastAndMoveToReadTheRowsAndSayItOnce) {
    SignalLog signals;
    RowSet set(&signals);
    signals.set = &set;
    openOn(set, 10);
    EXPECT_TRUE(set.moveTo(4));
    EXPECT_EQ(signals.take(), QStringLiteral("fetched@0/5 current@4/5"));
    EXPECT_FALSE(set.bof());
    set.last();
    EXPECT_EQ(signals.take(), QStringLiteral("fetched@9/10 current@9/10"));
    EXPECT_EQ(set.fetch(5), 0);
    EXPECT_EQ(signals.take(), QString());
}

TEST(RowSet, AnEmptyResultHasNoCurrentRowAndBothFlags) {
    RowSet set;
    openOn(set, 0);
    EXPECT_EQ(set.current(), -1);
    EXPECT_TRUE(set.bof());
    EXPECT_TRUE(set.eof());
    EXPECT_FALSE(set.canFetch());
    EXPECT_FALSE(set.currentValue(0).isValid());
    set.first();
    set.last();
    EXPECT_EQ(set.current(), -1);
    EXPECT_TRUE(set.bookmark().isNull());
}

TEST(RowSet, MarksAndFollowersMoveWithInsertedAndRemovedRows) {
    SignalLog signals;
    RowSet set(&signals);
    signals.set = &set;
    Follower follower;
    set.addFollower(&follower);
    openOn(set, 4);
    set.moveTo(3);
    const Bookmark three = set.bookmark();
    set.moveTo(1);
    const Bookmark one = set.bookmark();
    signals.take();

    set.insertRow(1, {QStringLiteral("novo")});
    // The row and the marks have moved by the time the controls hear it.
    EXPECT_EQ(signals.take(), QStringLiteral("inserting1@1/4 inserted1=novo@1/5"));
    EXPECT_EQ(one.row(), 2);
    EXPECT_EQ(three.row(), 4);

    set.removeRow(2);
    EXPECT_EQ(signals.take(), QStringLiteral("removing2@1/5 removed2@1/4"));
    EXPECT_EQ(one.row(), -1);
    EXPECT_FALSE(set.bookmarkValid(one));
    EXPECT_FALSE(set.gotoBookmark(one));
    EXPECT_EQ(three.row(), 3);
    EXPECT_TRUE(set.gotoBookmark(three));
    EXPECT_EQ(set.currentValue(0).toInt(), 3);

    // Taking changes back moves marks and followers too, without a word to the controls.
    set.restoreInserted(1);
    set.restoreRemoved(1, {1});
    EXPECT_EQ(signals.take(), QStringLiteral("current@3/4"));
    EXPECT_EQ(three.row(), 3);
    EXPECT_EQ(follower.log.join(QLatin1Char(' ')), QStringLiteral("+1 -2 -1 +1"));

    set.close();
    EXPECT_EQ(three.row(), -1);
    EXPECT_EQ(set.current(), -1);
    EXPECT_TRUE(set.isEmpty());
}

TEST(RowSet, RemovingTheLastRowReadReadsTheNextOneIntoItsPlace) {
    RowSet set;
    openOn(set, 3);
    set.removeRow(0);
    set.placeAfterRemoval(0);
    EXPECT_EQ(set.current(), 0);
    EXPECT_EQ(set.currentValue(0).toInt(), 1);
    EXPECT_TRUE(set.bof());
    set.last();
    set.removeRow(1);
    set.placeAfterRemoval(1); // nothing left to read: the new last row
    EXPECT_EQ(set.current(), 0);
    set.removeRow(0);
    set.placeAfterRemoval(0);
    EXPECT_EQ(set.current(), -1);
    EXPECT_TRUE(set.eof());
    EXPECT_TRUE(set.bof());
}

TEST(RowSet, DisabledControlsHearNothingUntilTheLastEnableThenOneReset) {
    SignalLog signals;
    RowSet set(&signals);
    signals.set = &set;
    openOn(set, 5);
    set.disableControls();
    set.disableControls();
    set.last();
    set.insertRow(0, {QStringLiteral("x")});
    set.notifyField(0);
    set.notifyRow(0);
    set.notifyState();
    set.enableControls();
    EXPECT_TRUE(set.controlsDisabled());
    EXPECT_EQ(signals.take(), QString());
    set.enableControls();
    EXPECT_FALSE(set.controlsDisabled());
    EXPECT_EQ(signals.take(), QStringLiteral("reset@4/6 state@4/6 current@4/6"));
    set.enableControls(); // one too many: nothing
    EXPECT_EQ(signals.take(), QString());
}

TEST(RowSet, ReadOnceHoldsOneRowAndItsNextSaysNothing) {
    SignalLog signals;
    RowSet set(&signals);
    signals.set = &set;
    openOn(set, 4, true);
    int seen = 1;
    while (true) {
        set.next();
        if (set.eof())
            break;
        ++seen;
        EXPECT_EQ(set.current(), 0);
    }
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(set.size(), 1);
    EXPECT_EQ(set.passed(), 3);
    EXPECT_EQ(set.currentValue(0).toInt(), 3);
    EXPECT_EQ(signals.take(), QString());
}
