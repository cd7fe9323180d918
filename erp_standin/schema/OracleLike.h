#pragma once

#include <string_view>

namespace norva::erp_standin {

// Oracle's LIKE on UTF-8 text: case-sensitive, "_" is one character (not one byte), "%" any run;
// an escape character (may be empty) makes the next pattern character literal.
class OracleLike {
public:
    static bool match(std::string_view pattern, std::string_view text, std::string_view escape);
};

} // namespace norva::erp_standin
