#pragma once

#include <memory>

namespace norva::platform::db {

// A mark on a row of a dataset. It follows its row when rows are inserted or removed before it,
// and stops being valid when its row goes or the dataset closes. Copies mark the same row; the
// mark is released with the last copy.
class Bookmark {
public:
    Bookmark() = default;
    bool isNull() const { return !m_row; }

private:
    friend class Query;
    explicit Bookmark(std::shared_ptr<int> row)
        : m_row(std::move(row)) {}
    std::shared_ptr<int> m_row; // the row's index in the buffer, -1 once the row is gone
};

} // namespace norva::platform::db
