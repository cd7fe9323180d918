#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace norva::platform::db {

// A fixed set of upper-case words, each with a number, looked up straight from the
// statement's text: letters are compared without regard to case and nothing is allocated. Every
// open runs each of a statement's names through these tables, so they stay cheaper than hashing
// a QString.
class SqlWordTable {
public:
    SqlWordTable() = default;
    explicit SqlWordTable(const QList<std::pair<QString, int>>& entries);

    // The number of `word`, or `missing`. ASCII letters match in either case; any other
    // character only as itself, so a caller that upper-cases such a word first finds it as
    // QChar::toUpper spells it. Entries that are not upper case are left out: no upper-cased
    // word could match them.
    int find(QStringView word, int missing = -1) const;

private:
    static quint32 hashOf(QStringView word);

    std::vector<QString> m_words;
    std::vector<int> m_values;
    std::vector<int> m_slots; // index into m_words + 1, 0 when free
    quint32 m_mask = 0;
    qsizetype m_minLength = 0;
    qsizetype m_maxLength = -1;
};

} // namespace norva::platform::db
