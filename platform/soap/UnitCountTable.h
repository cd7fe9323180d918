#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>
#include <utility>
#include <vector>

namespace norva::platform::soap {

// Registration counts per contract unit, keyed by the unit-name text that the unit's TypeInfo and
// InterfaceInfo constants point at. Entries of one unit arrive together, so the last unit is
// remembered; a handful of units makes a plain vector the cheapest map. Units are told apart by
// that text's address, so the counts of one library's units can be dropped without touching
// another library's unit of the same name; a lookup by name adds up all units of that name.
template <typename Counts> class UnitCountTable {
public:
    Counts& operator[](const char* unit) {
        if (!unit)
            unit = "";
        if (m_last < m_units.size() && m_units[m_last].first == unit)
            return m_units[m_last].second;
        for (std::size_t i = 0; i < m_units.size(); ++i) {
            if (m_units[i].first == unit) {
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
        Counts sum;
        for (const auto& [u, counts] : m_units) {
            if (std::strcmp(u, name.constData()) == 0)
                sum += counts;
        }
        return sum;
    }

    // Drops the counts of the units whose name text `owned` accepts (by address).
    template <typename Pred> void eraseIf(Pred owned) {
        std::erase_if(m_units, [&](const auto& entry) { return owned(entry.first); });
        m_last = 0;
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

} // namespace norva::platform::soap
