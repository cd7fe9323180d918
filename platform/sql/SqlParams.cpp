#include "platform/sql/SqlParams.h"

#include "platform/sql/SqlTokenizer.h"

namespace norva::platform::db {

QStringList parseParamNames(const QString& sql) {
    QStringList names;
    // Every marker starts with a colon; most statements have none.
    if (!sql.contains(u':'))
        return names;
    // An unterminated literal or comment swallows the rest of the text, as the server would.
    const SqlTokenList list = SqlTokenizer::tokenize(sql);
    for (const SqlToken& t : list.tokens) {
        if (t.kind != SqlTokenKind::Parameter)
            continue;
        const QStringView name = QStringView(sql).mid(t.begin + 1, t.length - 1);
        bool seen = false;
        for (const QString& existing : std::as_const(names)) {
            if (name.compare(existing, Qt::CaseInsensitive) == 0) {
                seen = true;
                break;
            }
        }
        if (!seen)
            names.append(name.toString());
    }
    return names;
}

} // namespace norva::platform::db
