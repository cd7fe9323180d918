#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_value;

namespace norva::platform::db {

// The server's meaning of operators and built-ins that SQLite gives another one, as SQLite
// functions the translator writes in their place (ORA_CONCAT for ||, ORA_DIV for /, ORA_ADD and
// ORA_SUB for + and -, ORA_AS for a literal compared with a date, ORA_LENGTH, ORA_INSTR,
// ORA_ROUND, ORA_TRUNC, and ORA_TRANSLATE for TRANSLATE, which SQLite lacks). They look at the
// values, not at declared types: dates are the text 'YYYY-MM-DD HH:MM:SS' in which the host stores
// them.
class SqliteOracleFunctions {
public:
    // Registers them on `db`; returns an SQLite result code.
    static int registerOn(sqlite3* db);
    // A value as the server writes it as text: numbers without needless digits (.5, not 0.5),
    // dates in the session's date format DD/MM/YYYY; NULL is a null QString.
    static QString textOf(sqlite3_value* value);
};

} // namespace norva::platform::db
