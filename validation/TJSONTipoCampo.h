#pragma once

#include <cstdint>

namespace norva::validation {

// The kind of JSON value a bank-slip field takes; one byte, values fixed.
enum class TJSONTipoCampo : std::uint8_t {
    tpString = 0,
    tpNumeric = 1,
    tpInteger = 2,
    tpBoolean = 3,
    tpDate = 4,
    tpDateTime = 5,
    tpMoney = 6,
};
static_assert(sizeof(TJSONTipoCampo) == 1);

} // namespace norva::validation
