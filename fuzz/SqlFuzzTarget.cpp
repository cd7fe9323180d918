// libFuzzer target: tokenizer, parameter names and translation on arbitrary text. Besides the
// sanitizers it checks that tokens cover the text exactly and that Oracle gets it unchanged.
#include "platform/engines/oracle/OracleDialect.h"
#include "platform/engines/postgres/PostgresDialect.h"
#include "platform/engines/sqlite/SqliteDialect.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlParams.h"
#include "platform/sql/SqlTokenizer.h"
#include "platform/sql/SqlTranslator.h"

#include <cstddef>
#include <cstdint>

using namespace norva::platform::db;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString sql =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const SqlTokenList list = SqlTokenizer::tokenize(sql);
    int at = 0;
    for (const SqlToken& t : list.tokens) {
        if (t.begin != at || t.length <= 0)
            __builtin_trap();
        at += t.length;
    }
    if (at != sql.size())
        __builtin_trap();

    const QStringList names = parseParamNames(sql);
    for (const SqlDialect* dialect : {&oracleDialect(), &sqliteDialect(), &postgresDialect()}) {
        try {
            const Translation t = translate(sql, names, *dialect);
            for (const TranslatedStatement& s : t.statements) {
                for (int slot : s.paramSlots) {
                    if (slot < 0 || slot >= names.size())
                        __builtin_trap();
                }
            }
            if (dialect->passesStatementsAsWritten &&
                (t.statements.size() != 1 || t.statements[0].sql != sql))
                __builtin_trap();
        } catch (const SqlError&) {
            // Text that cannot be translated is reported, never crashed on.
        }
    }
    return 0;
}
