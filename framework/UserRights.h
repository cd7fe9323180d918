#pragma once

class QObject;

namespace norva::framework {

// The session user's rights on the current screen as the host package reports them; true means
// not allowed. A column counts only when it reads the integer 1 (0, null and anything else
// allow).
struct UserRights {
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;

    // Runs the rights query on Data_Base, on a query owned by `owner` and freed before it
    // returns (also on failure); database errors reach the caller.
    static UserRights read(QObject* owner);
};

} // namespace norva::framework
