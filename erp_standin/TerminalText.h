#pragma once

#include <QString>
#include <cstdio>

namespace norva::erp_standin {

// What the host's terminal commands print: text that came from outside (a file's line, a key or
// a path the user typed) must not drive the terminal, so control and format characters (an
// escape sequence, a carriage return that writes over the line, a right-to-left override) are
// written as their codes.
class TerminalText {
public:
    static QString printable(const QString& text);
    // One line of printable text on the terminal's encoding.
    static void say(FILE* to, const QString& text);
};

} // namespace norva::erp_standin
