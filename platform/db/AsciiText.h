#pragma once

#include <QString>

namespace norva::platform::db {

// Copies `n` bytes of engine text into `text`, reusing its buffer; false (and `text` garbage) when
// the text is not plain ASCII and must be decoded as UTF-8. One pass with no early exit, so that
// the compiler can widen many bytes at a time: most of what a cursor reads is ASCII.
inline bool copyAscii(QString& text, const char* p, int n) {
    // Row after row the length is mostly the same; data() below detaches in any case.
    if (text.size() != n)
        text.resize(n);
    auto* d = reinterpret_cast<char16_t*>(text.data());
    unsigned char seen = 0;
    for (int i = 0; i < n; ++i) {
        const auto ch = static_cast<unsigned char>(p[i]);
        seen |= ch;
        d[i] = ch;
    }
    return seen < 0x80;
}

} // namespace norva::platform::db
