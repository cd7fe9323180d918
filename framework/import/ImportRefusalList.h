#pragma once

#include "framework/import/ImportRefusal.h"

#include <QVector>

namespace norva::framework {

// The refusals of an import: the first kListed of them by line, with the reasons, and a count of
// the rest, so that a file of a million bad lines takes no more memory or screen than one of a
// thousand; and every refused line's number, so that the lines themselves can be saved to be
// corrected.
class ImportRefusalList {
public:
    static constexpr int kListed = 1000;

    void add(const ImportRefusal& refusal);
    void add(qint64 line, const QString& field, const QString& reason) {
        add(ImportRefusal{line, field, reason});
    }
    void clear();

    // The first refusals, in line order.
    const QVector<ImportRefusal>& listed() const { return m_listed; }
    // Refusals past the ones listed.
    qint64 unlisted() const { return m_unlisted; }
    // Every refused line, once each, in line order.
    const QVector<qint64>& lines() const;
    bool isEmpty() const { return m_listed.isEmpty(); }

private:
    QVector<ImportRefusal> m_listed;
    qint64 m_unlisted = 0;
    mutable QVector<qint64> m_lines;
    mutable bool m_linesInOrder = true;
};

} // namespace norva::framework
