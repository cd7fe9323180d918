#pragma once

#include <QString>
#include <QtGlobal>

namespace norva::platform::db {

// How long, and how much of the server's temporary space, one statement shaped by a user's words
// (a filter's criterion, a pick list's word search) may take before the engine stops it: a
// recursive or runaway criterion ends with a message instead of freezing the screen or filling
// a shared server's disk. One budget for the process, set from the deployment's settings.
struct StatementBudget {
    int milliseconds = 60'000;
    qint64 tempFileKilobytes = 1024 * 1024; // 1 GB

    static StatementBudget current();
    static void set(const StatementBudget& budget);

    // What the user is told when a statement ran out of time or space.
    QString timeMessage() const;
    static QString spaceMessage();
};

} // namespace norva::platform::db
