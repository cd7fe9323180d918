#pragma once

namespace norva::platform::db {

// The database engines a connection can run on. Statements are written in Oracle's dialect;
// every other engine gets them translated.
enum class Engine { Oracle, SQLite, PostgreSQL };

} // namespace norva::platform::db
