#pragma once

#include <algorithm>
#include <span>

namespace norva::platform::soap {

// Whether an entry belongs to one of the units being unregistered, by the address of the unit's
// name text, as the entries hold it. A unit's entries lie together, so the answer for the last
// unit asked serves most of them.
class UnitFilter {
public:
    explicit UnitFilter(std::span<const char* const> units)
        : m_units(units) {}

    bool contains(const char* unit) {
        if (!m_known || unit != m_last) {
            m_last = unit;
            m_contains = std::find(m_units.begin(), m_units.end(), unit) != m_units.end();
            m_known = true;
        }
        return m_contains;
    }

private:
    std::span<const char* const> m_units;
    const char* m_last = nullptr;
    bool m_contains = false;
    bool m_known = false;
};

} // namespace norva::platform::soap
