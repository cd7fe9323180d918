#pragma once

#include <QString>

namespace norva::platform::db {

// What kind of value a field or parameter holds.
enum class FieldClass { Unknown, String, Integer, Float, DateTime, Memo, Blob };

// Guesses the class from a column's declared type ("VARCHAR2(60)", "NUMBER(10,2)", "DATE"...).
FieldClass fieldClassFromDeclaredType(const QString& declaredType);

// The size a declared type allows: characters for text ("VARCHAR2(60)" gives 60, "CHAR(9 CHAR)"
// 9), digits before the decimal point for a number ("NUMBER(10,2)" gives 8, "NUMBER(5)" 5); 0
// for any other type or when no size is declared.
int fieldSizeFromDeclaredType(const QString& declaredType);

// The class of a value of the given Qt type; Unknown for a type that maps to none.
FieldClass fieldClassOfMetaType(int metaTypeId);

QString fieldClassName(FieldClass c);

} // namespace norva::platform::db
