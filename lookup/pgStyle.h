#pragma once

#include <cstdint>

namespace norva::lookup {

// How a word-search dialog shows its list: bare, or with the search panel.
enum pgStyle : std::uint8_t { pgSingle = 0, pgWordSearch = 1 };

} // namespace norva::lookup
