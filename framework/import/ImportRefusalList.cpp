/*
 * Keeps the earliest refusals by line up to a limit, counts the others, and gathers the refused
 * line numbers. Adding stays cheap: the numbers are sorted and rid of repeats on the first read
 * after one arrived out of order.
 */
#include "framework/import/ImportRefusalList.h"

#include <algorithm>

namespace norva::framework {

void ImportRefusalList::add(const ImportRefusal& refusal) {
    const auto later = [](const ImportRefusal& a, const ImportRefusal& b) {
        return a.line < b.line;
    };
    if (m_listed.size() < kListed || refusal.line < m_listed.constLast().line) {
        // Usually in line order, appended; a refusal found later about an earlier line (one
        // that needed the whole file) goes in its place.
        m_listed.insert(std::upper_bound(m_listed.begin(), m_listed.end(), refusal, later),
                        refusal);
        if (m_listed.size() > kListed) {
            m_listed.removeLast();
            ++m_unlisted;
        }
    } else {
        ++m_unlisted;
    }
    if (!m_lines.isEmpty() && refusal.line < m_lines.constLast())
        m_linesInOrder = false;
    if (m_lines.isEmpty() || refusal.line != m_lines.constLast())
        m_lines.append(refusal.line);
}

void ImportRefusalList::clear() {
    m_listed.clear();
    m_unlisted = 0;
    m_lines.clear();
    m_linesInOrder = true;
}

const QVector<qint64>& ImportRefusalList::lines() const {
    if (!m_linesInOrder) {
        std::sort(m_lines.begin(), m_lines.end());
        m_lines.erase(std::unique(m_lines.begin(), m_lines.end()), m_lines.end());
        m_linesInOrder = true;
    }
    return m_lines;
}

} // namespace norva::framework
