#include "platform/db/Cursor.h"

#include "platform/db/PackedRow.h"

namespace norva::platform::db {

bool Cursor::fetchPacked(std::vector<uchar>& out, QVector<QVariant>& scratch) {
    if (!fetch(scratch))
        return false;
    PackedRow::pack(scratch, out);
    return true;
}

} // namespace norva::platform::db
