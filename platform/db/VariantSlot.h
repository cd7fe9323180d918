#pragma once

#include <QMetaType>
#include <QVariant>

namespace norva::platform::db {

// A cursor that reads row after row into the same variants (a read-once query's row) writes each
// value into what its variant already holds when it holds a value of that type of its own, so
// that reading allocates nothing once it runs.

// The value of type T the slot holds, to write over in place; null when it holds another type or
// shares its value.
template <typename T> T* ownValue(QVariant& slot) {
    return slot.data_ptr().type() == QMetaType::fromType<T>() && slot.isDetached()
               ? static_cast<T*>(const_cast<void*>(slot.constData()))
               : nullptr;
}

// The rare branch of setOwnValue() (the first row, or a null before), kept out of the path every
// value of every row takes.
template <typename T> Q_NEVER_INLINE void replaceValue(QVariant& slot, T v) {
    slot = QVariant::fromValue(v);
}

// What QVariant::setValue() does, with its rare branch out of line.
template <typename T> inline void setOwnValue(QVariant& slot, T v) {
    if (T* held = ownValue<T>(slot))
        *held = v;
    else
        replaceValue(slot, v);
}

} // namespace norva::platform::db
