// Reading every row of a 1,000,000-row result through the query layer, against stepping the
// same statement with the bare SQLite API. A third loop, for scale, does only what any reader
// that hands out variants must: it writes each value into a variant as the query does (a NUMBER
// column holds floating point), copies it out as Field::value() does and reads it as the first
// loop reads it, with no query layer at all. A fourth reads the same values through the query
// with the fields' typed reads, as the module's own loops do.
#include "bench/BenchTimer.h"

#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/db/HostHandle.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

sqlite3* handleOf(const norva::platform::db::Database& database) {
    const QVariant h =
        QSqlDatabase::database(norva::platform::db::HostHandle::connectionName(database.handle()),
                               false)
            .driver()
            ->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const quintptr handle = 0x5eed;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            QStringLiteral("QSQLITE"), norva::platform::db::HostHandle::connectionName(handle));
        db.setDatabaseName(dir.filePath(QStringLiteral("bench.db")));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral(
            "CREATE TABLE T (ID NUMBER(10), NOME VARCHAR2(60), VALOR NUMBER(12,2))"));
        q.exec(QStringLiteral(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
            "x < 1000000) INSERT INTO T SELECT x, 'Local de entrega ' || x, x * 1.5 FROM c"));
    }
    norva::platform::db::Database database;
    database.setAliasName(QStringLiteral("Data_Base"));
    database.adoptHandle(handle);
    const char* sql = "SELECT ID, NOME, VALOR FROM T";

    double sink = 0;
    const auto bare = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handleOf(database), sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            sink += double(sqlite3_column_int64(st, 0));
            sink += double(sqlite3_column_bytes(st, 1));
            (void)sqlite3_column_text(st, 1);
            sink += sqlite3_column_double(st, 2);
        }
        sqlite3_finalize(st);
    };
    const auto variantsAlone = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handleOf(database), sql, -1, &st, nullptr);
        QVariant id;
        QVariant nome;
        QVariant valor;
        while (sqlite3_step(st) == SQLITE_ROW) {
            id.setValue(double(sqlite3_column_int64(st, 0)));
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const int bytes = sqlite3_column_bytes(st, 1);
            if (nome.isDetached() && nome.metaType() == QMetaType::fromType<QString>()) {
                auto* held = static_cast<QString*>(const_cast<void*>(nome.constData()));
                held->resize(bytes);
                char16_t* out = reinterpret_cast<char16_t*>(held->data());
                for (int i = 0; i < bytes; ++i)
                    out[i] = static_cast<unsigned char>(text[i]);
            } else {
                nome = QString::fromUtf8(text, bytes);
            }
            valor.setValue(sqlite3_column_double(st, 2));
            sink += double(QVariant(id).toLongLong());
            sink += double(QVariant(nome).toString().size());
            sink += QVariant(valor).toDouble();
        }
        sqlite3_finalize(st);
    };
    using norva::platform::db::Field;
    // Every row through a read-once query, each row's three fields handed to `read`.
    const auto readOnce = [&](auto read) {
        norva::platform::db::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setUniDirectional(true);
        q.setSql({QString::fromLatin1(sql)});
        q.open();
        const Field& id = q.field(0);
        const Field& nome = q.field(1);
        const Field& valor = q.field(2);
        for (; !q.eof(); q.next())
            read(id, nome, valor);
    };
    const auto ours = [&] {
        readOnce([&](const Field& id, const Field& nome, const Field& valor) {
            sink += double(id.value().toLongLong());
            sink += double(nome.value().toString().size());
            sink += valor.value().toDouble();
        });
    };
    const auto typed = [&] {
        readOnce([&](const Field& id, const Field& nome, const Field& valor) {
            sink += double(id.asInteger());
            sink += double(nome.asString().size());
            sink += valor.asFloat();
        });
    };
    // Side by side, alternating which goes first: each pair shares the machine's load.
    bare();
    ours();
    variantsAlone();
    typed();
    std::vector<double> ratios;
    std::vector<double> floorRatios;
    std::vector<double> typedRatios;
    for (int i = 0; i < 9; ++i) {
        double b = 0;
        double o = 0;
        if (i % 2) {
            o = medianSeconds(1, ours);
            b = medianSeconds(1, bare);
        } else {
            b = medianSeconds(1, bare);
            o = medianSeconds(1, ours);
        }
        ratios.push_back(o / b);
        floorRatios.push_back(medianSeconds(1, variantsAlone) / b);
        typedRatios.push_back(medianSeconds(1, typed) / b);
    }
    std::printf("ratio fetch_vs_engine %.2f\n", median(ratios));
    std::printf("figure fetch_variants_alone_vs_engine %.2f x\n", median(floorRatios));
    std::printf("figure fetch_typed_vs_engine %.2f x\n", median(typedRatios));
    std::fflush(stdout);
    return sink == 0 ? 1 : 0;
}
