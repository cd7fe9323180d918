/*
 * Keeps the entries in a vector in insertion order and finds them by a linear scan that ignores
 * case.
 */
#include "validation/TMapaDeDadosParaJSON.h"

namespace norva::validation {

// Appends without looking for the key, so a repeated key is kept, though lookups still stop at the
// earlier one.
void TMapaDeDadosParaJSON::Add(const QString& Key, std::unique_ptr<TDeDadosParaJSON> Entry) {
    m_items.push_back(Item{Key, std::move(Entry)});
}

int TMapaDeDadosParaJSON::IndexOf(const QString& Key) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].key.compare(Key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const TDeDadosParaJSON* TMapaDeDadosParaJSON::Find(const QString& Key) const {
    const int index = IndexOf(Key);
    return index >= 0 ? m_items[static_cast<std::size_t>(index)].entry.get() : nullptr;
}

void TMapaDeDadosParaJSON::Clear() {
    m_items.clear();
}

} // namespace norva::validation
