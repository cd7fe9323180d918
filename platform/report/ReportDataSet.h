#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace norva::platform::report {

// The rows a report prints, read once from the first to the last. Only the current row needs to
// be held, so a listing of any length prints in the same memory.
class ReportDataSet : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts a pass over the rows; throws what the underlying data throws.
    virtual void first() = 0;
    virtual bool eof() const = 0;
    virtual void next() = 0;
    // Case-insensitive; -1 when there is no such column. Valid after first().
    virtual int indexOf(const QString& fieldName) const = 0;
    virtual QVariant value(int index) const = 0;
    // The value as the screens show it.
    virtual QString text(int index) const;
};

} // namespace norva::platform::report
