#pragma once

#include "validation/TDeDadosParaJSON.h"

#include <QString>
#include <memory>
#include <vector>

namespace norva::validation {

// A column map: text keys in the order they were added (not sorted, repeats allowed), each with
// one entry that the map owns. Keys compare without regard to case, as dataset field names do;
// a lookup finds the first entry under the key.
class TMapaDeDadosParaJSON {
public:
    TMapaDeDadosParaJSON() = default;
    TMapaDeDadosParaJSON(const TMapaDeDadosParaJSON&) = delete;
    TMapaDeDadosParaJSON& operator=(const TMapaDeDadosParaJSON&) = delete;

    void Add(const QString& Key, std::unique_ptr<TDeDadosParaJSON> Entry);

    int Count() const { return static_cast<int>(m_items.size()); }
    const QString& Key(int Index) const { return m_items.at(Index).key; }
    const TDeDadosParaJSON& Entry(int Index) const { return *m_items.at(Index).entry; }

    // Position of the first entry under Key, or -1.
    int IndexOf(const QString& Key) const;
    // The first entry under Key, or none.
    const TDeDadosParaJSON* Find(const QString& Key) const;

    // Destroys every entry; the map is empty afterwards.
    void Clear();

private:
    struct Item {
        QString key;
        std::unique_ptr<TDeDadosParaJSON> entry;
    };
    std::vector<Item> m_items;
};

} // namespace norva::validation
