#pragma once

#include <QString>
#include <QStringView>

namespace norva::platform::db {

// What a condition typed by a user (a filter's criterion) may hold, in the server's dialect: any
// condition over columns and sub-selects, with the server's built-in functions that every engine
// translates, and nothing that runs code of its own: no other function (a host routine, a
// sequence, the engine's own functions), no package routine or sequence named without
// parentheses, and none of the characters by which another engine's quoting could hide a call
// from this check ("$", "[", "]", "`" outside literals and quoted names).
class ReadOnlyCriterion {
public:
    // The first name or character the text may not use, as written; empty when there is none.
    // Text that does not tokenize (an open literal) is left to the server to refuse.
    static QString refused(QStringView criterion);
    // Throws SqlError naming what refused() found.
    static void check(QStringView criterion);
    // A built-in function a criterion may call; `name` is upper case, without a schema.
    static bool isAllowedFunction(QStringView name);
};

} // namespace norva::platform::db
