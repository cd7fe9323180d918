#include "platform/db/Cursor.h"

namespace norva::platform::db {

bool Cursor::fetchInto(RowSink& sink) {
    if (!fetch(sink.scratch()))
        return false;
    sink.row(sink.scratch());
    return true;
}

} // namespace norva::platform::db
