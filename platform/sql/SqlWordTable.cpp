/*
 * Maps a fixed set of upper-case words to numbers through a hash table with linear probing. The
 * constructor fills the slots and the length bounds, and find() uses both. Only ASCII letters of
 * the word asked for are folded, so callers must upper-case other letters beforehand.
 */
#include "platform/sql/SqlWordTable.h"

namespace norva::platform::db {

namespace {

inline char16_t upperAscii(char16_t c) {
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

} // namespace

quint32 SqlWordTable::hashOf(QStringView word) {
    // FNV-1a over the upper-cased characters: a handful of words, no adversary to fear.
    quint32 h = 2166136261u;
    for (const QChar ch : word)
        h = (h ^ upperAscii(ch.unicode())) * 16777619u;
    // The slot is taken from the low bits, so higher ones are folded into them.
    return h ^ (h >> 15);
}

SqlWordTable::SqlWordTable(const QList<std::pair<QString, int>>& entries) {
    quint32 size = 8;
    // At most a quarter of the slots fill up, which keeps an empty one to end each probe: 3
    // entries get 16 slots.
    while (size < quint32(entries.size()) * 4)
        size *= 2;
    m_mask = size - 1;
    m_slots.assign(size, 0);
    for (const auto& [word, value] : entries) {
        if (word != word.toUpper() || find(word) >= 0)
            continue;
        const quint32 h = hashOf(word);
        m_words.push_back(word);
        m_values.push_back(value);
        quint32 i = h & m_mask;
        while (m_slots[i] != 0)
            i = (i + 1) & m_mask;
        // Holds the word's index plus one, as 0 marks a free slot.
        m_slots[i] = int(m_words.size());
        if (m_words.size() == 1 || word.size() < m_minLength)
            m_minLength = word.size();
        if (word.size() > m_maxLength)
            m_maxLength = word.size();
    }
}

int SqlWordTable::find(QStringView word, int missing) const {
    if (word.size() < m_minLength || word.size() > m_maxLength)
        return missing;
    const quint32 h = hashOf(word);
    for (quint32 i = h & m_mask; m_slots[i] != 0; i = (i + 1) & m_mask) {
        const QString& candidate = m_words[size_t(m_slots[i] - 1)];
        if (candidate.size() != word.size())
            continue;
        const QChar* a = candidate.constData();
        qsizetype k = 0;
        while (k < word.size() && a[k].unicode() == upperAscii(word[k].unicode()))
            ++k;
        if (k == word.size())
            return m_values[size_t(m_slots[i] - 1)];
    }
    return missing;
}

} // namespace norva::platform::db
