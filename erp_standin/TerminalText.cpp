/*
 * Escapes control and format characters, then prints the result as one line in the terminal's
 * encoding.
 */
#include "erp_standin/TerminalText.h"

namespace norva::erp_standin {

QString TerminalText::printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const auto category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            out += c.unicode() < 0x100 ? QString::asprintf("\\x%02X", c.unicode())
                                       : QString::asprintf("\\u%04X", c.unicode());
        else
            out += c;
    }
    return out;
}

void TerminalText::say(FILE* to, const QString& text) {
    // The text goes in as an argument to "%s", so a percent sign in it is printed as it stands.
    std::fprintf(to, "%s\n", printable(text).toLocal8Bit().constData());
}

} // namespace norva::erp_standin
