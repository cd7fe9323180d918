// Temporary: replaced by the real tokenizer and translator.
#include "SqlParams.h"
#include "SqlTranslator.h"

namespace platform::db {

static QString scan(const QString& sql, QStringList* names, QList<int>* slots,
                    const QStringList* known) {
    QString out;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = sql.indexOf(c, i + 1);
            if (j < 0)
                j = sql.size() - 1;
            out += sql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < sql.size() &&
            (sql[i + 1].isLetterOrNumber() || sql[i + 1] == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (names && !names->contains(name, Qt::CaseInsensitive))
                names->append(name);
            if (slots && known) {
                for (int k = 0; k < known->size(); ++k)
                    if (known->at(k).compare(name, Qt::CaseInsensitive) == 0)
                        slots->append(k);
            }
            out += QLatin1Char('?');
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

QStringList parseParamNames(const QString& sql) {
    QStringList names;
    scan(sql, &names, nullptr, nullptr);
    return names;
}

Translation translate(const QString& oracleSql, const QStringList& paramNames, Engine engine) {
    Translation t;
    TranslatedStatement st;
    if (engine == Engine::Oracle) {
        st.sql = oracleSql;
        for (int i = 0; i < paramNames.size(); ++i)
            st.paramSlots.append(i);
    } else {
        st.sql = scan(oracleSql, nullptr, &st.paramSlots, &paramNames);
    }
    t.statements.append(st);
    return t;
}

} // namespace platform::db
