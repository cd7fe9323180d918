#include "platform/db/LibPq.h"

#include "platform/sql/SqlError.h"

#include <QString>
#include <dlfcn.h>

namespace norva::platform::db {

namespace {

template <class Function> bool bind(void* lib, Function& fn, const char* symbol) {
    fn = reinterpret_cast<Function>(dlsym(lib, symbol));
    return fn != nullptr;
}

[[noreturn]] void fail(const QString& reason) {
    throw SqlError(
        QStringLiteral("A biblioteca do PostgreSQL não pôde ser carregada: %1").arg(reason));
}

LibPq load() {
    // The library's interface version has been 5 since PostgreSQL 8.
    void* lib = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        fail(QString::fromLocal8Bit(dlerror()));
    LibPq f{};
    const bool all =
        bind(lib, f.PQcancel, "PQcancel") && bind(lib, f.PQclear, "PQclear") &&
        bind(lib, f.PQcmdStatus, "PQcmdStatus") && bind(lib, f.PQcmdTuples, "PQcmdTuples") &&
        bind(lib, f.PQconninfoFree, "PQconninfoFree") &&
        bind(lib, f.PQconninfoParse, "PQconninfoParse") &&
        bind(lib, f.PQconsumeInput, "PQconsumeInput") &&
        bind(lib, f.PQerrorMessage, "PQerrorMessage") && bind(lib, f.PQexec, "PQexec") &&
        bind(lib, f.PQfmod, "PQfmod") && bind(lib, f.PQfname, "PQfname") &&
        bind(lib, f.PQfreeCancel, "PQfreeCancel") && bind(lib, f.PQfreemem, "PQfreemem") &&
        bind(lib, f.PQftype, "PQftype") && bind(lib, f.PQgetCancel, "PQgetCancel") &&
        bind(lib, f.PQgetResult, "PQgetResult") && bind(lib, f.PQgetisnull, "PQgetisnull") &&
        bind(lib, f.PQgetlength, "PQgetlength") && bind(lib, f.PQgetvalue, "PQgetvalue") &&
        bind(lib, f.PQisBusy, "PQisBusy") && bind(lib, f.PQnfields, "PQnfields") &&
        bind(lib, f.PQresultErrorField, "PQresultErrorField") &&
        bind(lib, f.PQresultStatus, "PQresultStatus") && bind(lib, f.PQsendQuery, "PQsendQuery") &&
        bind(lib, f.PQsendQueryParams, "PQsendQueryParams") &&
        bind(lib, f.PQsetSingleRowMode, "PQsetSingleRowMode") &&
        bind(lib, f.PQsocket, "PQsocket") && bind(lib, f.PQstatus, "PQstatus") &&
        bind(lib, f.PQtransactionStatus, "PQtransactionStatus") &&
        bind(lib, f.PQunescapeBytea, "PQunescapeBytea");
    if (!all)
        fail(QStringLiteral("libpq.so.5 não tem as funções esperadas"));
    return f;
}

} // namespace

const LibPq& libPq() {
    // A failed load leaves it unset: the next call tries again.
    static const LibPq functions = load();
    return functions;
}

} // namespace norva::platform::db
