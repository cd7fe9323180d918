#pragma once

#include <memory>

namespace norva::platform::db {

// A mark on a row of a dataset. It follows its row when rows are inserted or removed before it,
// and stops being valid when its row goes or the dataset closes. Copies mark the same row; the
// mark is released with the last copy. Marks are made by the dataset's rows (RowSet), which keep
// the index up to date; a default-made mark marks nothing.
class Bookmark {
public:
    Bookmark() = default;
    explicit Bookmark(std::shared_ptr<const int> row)
        : m_row(std::move(row)) {}
    bool isNull() const { return !m_row; }
    // The row's index in the buffer; -1 once the row is gone or for a null mark.
    int row() const { return m_row ? *m_row : -1; }

private:
    std::shared_ptr<const int> m_row;
};

} // namespace norva::platform::db
