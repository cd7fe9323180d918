#pragma once

namespace norva::platform::db {

// What a row set tells about itself (the dataset that owns it, which passes it on to the
// controls as its signals). One call a change; `row` is the row or field concerned, -1 when
// none is.
class RowSetObserver {
public:
    enum class Change {
        State,         // the editing state changed
        Current,       // another row became current
        Field,         // a field of the current row was assigned (`row` is the field)
        Row,           // a row's values changed
        AboutToInsert, // a row is about to be inserted at `row`
        Inserted,      // ... and is there
        AboutToRemove, // the row at `row` is about to be removed
        Removed,       // ... and is gone
        Fetched,       // more rows were read
        Reset,         // the rows changed as a whole
    };

    virtual void rowSetChanged(Change change, int row) = 0;

protected:
    RowSetObserver() = default;
    ~RowSetObserver() = default;
    RowSetObserver(const RowSetObserver&) = default;
    RowSetObserver& operator=(const RowSetObserver&) = default;
};

} // namespace norva::platform::db
