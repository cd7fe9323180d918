#pragma once

namespace norva::platform::db {

// Something that refers to a dataset's rows by their index in the buffer and must move with
// them when a row is inserted or removed before it (the changes cached for later).
class RowFollower {
public:
    virtual ~RowFollower() = default;
    // A row was inserted at `row`: the rows from there on moved one place down.
    virtual void shiftForInsert(int row) = 0;
    // The row at `row` was removed: the rows after it moved one place up. What referred to the
    // removed row itself is left to the follower.
    virtual void shiftForRemove(int row) = 0;

protected:
    RowFollower() = default;
    RowFollower(const RowFollower&) = default;
    RowFollower& operator=(const RowFollower&) = default;
};

} // namespace norva::platform::db
