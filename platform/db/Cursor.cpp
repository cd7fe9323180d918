#include "platform/db/Cursor.h"

namespace norva::platform::db {

bool Cursor::fetchPacked(PackedRow::Bytes& out, QVector<QVariant>& scratch) {
    if (!fetch(scratch))
        return false;
    PackedRow::pack(scratch, out);
    return true;
}

} // namespace norva::platform::db
