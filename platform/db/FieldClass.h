#pragma once

#include <QString>

namespace platform::db {

// What kind of value a field or parameter holds.
enum class FieldClass { Unknown, String, Integer, Float, DateTime, Memo, Blob };

// Guesses the class from a column's declared type ("VARCHAR2(60)", "NUMBER(10,2)", "DATE"...).
FieldClass fieldClassFromDeclaredType(const QString& declaredType);

QString fieldClassName(FieldClass c);

} // namespace platform::db
