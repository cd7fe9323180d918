#pragma once

#include <QVariant>

namespace norva::platform::db {
class Query;
}

namespace norva::lookup {

// What a pick list returns for its current row.
class LookupResult {
public:
    // Column `resultField` (1-based) of the current row; Null for a null value. A position outside
    // the select list closes the query and throws std::out_of_range with a text for the user.
    static QVariant columnValue(platform::db::Query& query, int resultField);
};

} // namespace norva::lookup
