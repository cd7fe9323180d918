#pragma once

namespace norva::platform::db {

// What a dataset is doing with its current row.
enum class DataSetState { Inactive, Browse, Edit, Insert };

// What a change held in the cache does to the database when it is applied.
enum class UpdateKind { Insert, Modify, Delete };

} // namespace norva::platform::db
