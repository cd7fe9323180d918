#pragma once

#include "platform/dataset/EditMask.h"
#include "platform/db/FieldClass.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace norva::platform::db {

class Query;

// A column of a query's result as seen at the current row. Values are variants: null, integer,
// floating point, string, date-time or bytes. Assigning a value needs the query in edit or insert
// state; the value is converted to the field's class first, and an empty text is stored as null.
class Field {
public:
    Field(Query* query, int index, const QString& name, FieldClass cls)
        : m_query(query)
        , m_index(index)
        , m_name(name)
        , m_class(cls) {}

    const QString& fieldName() const { return m_name; }
    int index() const { return m_index; }
    FieldClass fieldClass() const { return m_class; }
    void setFieldClass(FieldClass c) { m_class = c; }
    Query* dataSet() const { return m_query; }

    QVariant value() const;
    bool isNull() const;
    bool isBlob() const { return m_class == FieldClass::Blob || m_class == FieldClass::Memo; }

    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    void setValue(const QVariant& v);
    void setAsString(const QString& v) { setValue(v); }
    void setAsInteger(qint64 v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsDateTime(const QDateTime& v) { setValue(v); }
    void setAsBytes(const QByteArray& v) { setValue(v); }
    void clear() { setValue(QVariant()); }

    // The value as read from the database (null on a new row), and the value now.
    QVariant oldValue() const;
    QVariant newValue() const { return value(); }
    // For a large-object field: its contents were assigned since the row was read.
    bool modified() const;

    // From the column's declared type: for text, its size in characters; for a number, the
    // digits it holds before the decimal point (precision less scale), which coerce() enforces.
    // 0 when unknown or for any other type.
    int size() const { return m_size; }
    void setSize(int size) { m_size = size; }

    // Edit mask in the screens' syntax ("00000\\-000;1;_"); empty for none.
    QString editMask() const { return m_mask.source(); }
    void setEditMask(const QString& mask) { m_mask = EditMask(mask); }
    const EditMask& mask() const { return m_mask; }

    // The value as a grid or label shows it (through the edit mask, if any).
    QString displayText() const { return displayTextOf(value()); }
    QString displayTextOf(const QVariant& v) const;

    // `v` converted to what this field holds; throws SqlError with the reason when it cannot be.
    QVariant coerce(const QVariant& v) const;

    // Text form of any value, as the screens show it (empty for null).
    static QString textOf(const QVariant& v);
    // The value as people read it in the session's language: a number with a fraction with that
    // language's separators ("1.234,50" in Portuguese), at least two decimals; whole numbers
    // (codes, keys) without grouping; everything else as textOf. For grids, labels and listings
    // only: what is stored, compared or exported keeps textOf.
    static QString formatted(const QVariant& v);
    // The language whose conventions formatted() follows (Brazilian Portuguese until set).
    static void setDisplayLocale(const QLocale& locale);
    static QLocale displayLocale();
    // A number as typed here: "1234,5", "1.234,56" or "1234.5". False when it is none.
    static bool parseNumber(const QString& text, double* out);

private:
    // `read` applied to the value at the current row, without copying it where the query holds it.
    template <typename F> auto withValue(F&& read) const;
    qint64 integerOf(const QVariant& v) const;
    double floatOf(const QVariant& v) const;
    QDateTime dateTimeOf(const QVariant& v) const;

    Query* m_query;
    int m_index;
    QString m_name;
    FieldClass m_class;
    int m_size = 0;
    EditMask m_mask;
};

} // namespace norva::platform::db
