#pragma once

#include <QString>

namespace norva::platform::db {

// Widens `n` bytes to UTF-16; false when one of them is not ASCII. One pass with no early exit,
// and neither side aliasing the other, so that the compiler widens many bytes at a time.
inline bool widenAscii(char16_t* __restrict d, const unsigned char* __restrict s, int n) {
    unsigned char seen = 0;
    for (int i = 0; i < n; ++i) {
        seen |= s[i];
        d[i] = s[i];
    }
    return seen < 0x80;
}

// Copies `n` bytes of engine text into `text`, reusing its buffer; false (and `text` garbage) when
// the text is not plain ASCII and must be decoded as UTF-8: most of what a cursor reads is ASCII.
inline bool copyAscii(QString& text, const char* p, int n) {
    // Row after row the length is mostly the same; data() below detaches in any case.
    if (text.size() != n)
        text.resize(n);
    return widenAscii(reinterpret_cast<char16_t*>(text.data()),
                      reinterpret_cast<const unsigned char*>(p), n);
}

} // namespace norva::platform::db
