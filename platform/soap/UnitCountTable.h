#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>
#include <utility>
#include <vector>

namespace platform::soap {

// Registration counts per contract unit, keyed by the unit names that TypeInfo and
// InterfaceInfo constants carry. Entries of one unit arrive together, so the last unit is
// remembered by address and a name is compared by text only when the unit changes; a handful of
// units makes a plain vector the cheapest map.
template <typename Counts> class UnitCountTable {
public:
    Counts& operator[](const char* unit) {
        if (!unit)
            unit = "";
        if (m_last < m_units.size() && m_units[m_last].first == unit)
            return m_units[m_last].second;
        for (std::size_t i = 0; i < m_units.size(); ++i) {
            if (m_units[i].first == unit || std::strcmp(m_units[i].first, unit) == 0) {
                m_last = i;
                return m_units[i].second;
            }
        }
        m_last = m_units.size();
        m_units.emplace_back(unit, Counts());
        return m_units.back().second;
    }

    Counts value(const QString& unit) const {
        const QByteArray name = unit.toUtf8();
        for (const auto& [u, counts] : m_units) {
            if (std::strcmp(u, name.constData()) == 0)
                return counts;
        }
        return Counts();
    }

    auto begin() const { return m_units.begin(); }
    auto end() const { return m_units.end(); }

    void clear() {
        m_units.clear();
        m_last = 0;
    }

private:
    std::vector<std::pair<const char*, Counts>> m_units;
    std::size_t m_last = 0;
};

} // namespace platform::soap
