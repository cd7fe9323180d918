#pragma once

#include "platform/sql/SqlToken.h"

#include <QStringView>

namespace norva::platform::db {

// Splits Oracle SQL into tokens in one pass. Whitespace and comments are tokens too, so that a
// statement can be written back exactly, comment markers included.
class SqlTokenizer {
public:
    static SqlTokenList tokenize(QStringView sql);

    static bool isIdentifierStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool isIdentifierPart(QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
    }
};

} // namespace norva::platform::db
