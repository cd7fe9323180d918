/*
 * Matches a LIKE pattern against UTF-8 text in a single loop, without recursion or allocation.
 * Both positions advance by whole characters, sized by charLength, so a multi-byte character is
 * compared as a unit. A mismatch goes back to the latest '%' and lets it take one more character;
 * with no '%' passed yet, the match fails.
 */
#include "erp_standin/schema/OracleLike.h"

namespace norva::erp_standin {

namespace {

// Length of the UTF-8 sequence starting at `s` (1 for stray bytes, so nothing loops).
size_t charLength(std::string_view s, size_t at) {
    const unsigned char c = static_cast<unsigned char>(s[at]);
    size_t n = 1;
    if (c >= 0xF0)
        n = 4;
    else if (c >= 0xE0)
        n = 3;
    else if (c >= 0xC0)
        n = 2;
    // A sequence cut short by the end counts only the bytes left, so positions never pass size():
    // a final 0xE2 asks for 3 and gets 1.
    return at + n <= s.size() ? n : s.size() - at;
}

} // namespace

bool OracleLike::match(std::string_view pattern, std::string_view text, std::string_view escape) {
    size_t p = 0;
    size_t s = 0;
    size_t starP = std::string_view::npos; // pattern position after the last '%'
    size_t starS = 0;                      // text position that '%' was last tried at
    while (s < text.size()) {
        if (p < pattern.size()) {
            const size_t len = charLength(pattern, p);
            const std::string_view pc = pattern.substr(p, len);
            if (!escape.empty() && pc == escape && p + len < pattern.size()) {
                const size_t litLen = charLength(pattern, p + len);
                const size_t textLen = charLength(text, s);
                if (pattern.substr(p + len, litLen) == text.substr(s, textLen)) {
                    p += len + litLen;
                    s += textLen;
                    continue;
                }
            } else if (pc == "%") {
                p += len;
                starP = p;
                starS = s;
                continue;
            } else if (pc == "_") {
                p += len;
                s += charLength(text, s);
                continue;
            } else {
                const size_t textLen = charLength(text, s);
                if (pc == text.substr(s, textLen)) {
                    p += len;
                    s += textLen;
                    continue;
                }
            }
        }
        if (starP == std::string_view::npos)
            return false;
        // Only the latest '%' is retried, since it can absorb whatever an earlier one would. For
        // "%ab" on "aab", 'b' fails at text position 1, starS goes from 0 to 1, and the retry
        // matches.
        p = starP;
        starS += charLength(text, starS);
        s = starS;
    }
    // With the text used up, or empty from the start, the remaining pattern matches only if each
    // character left is '%', standing for an empty run.
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

} // namespace norva::erp_standin
