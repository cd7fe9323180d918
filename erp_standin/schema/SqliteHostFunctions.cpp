#include "erp_standin/schema/SqliteHostFunctions.h"

#include "erp_standin/schema/OracleLike.h"
#include "erp_standin/schema/SqliteSession.h"

#include "platform/engines/sqlite/OracleDateFormat.h"
#include "platform/engines/sqlite/SqliteOracleFunctions.h"
#include "platform/engines/sqlite/SqliteValues.h"

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

namespace norva::erp_standin {

namespace {

using platform::db::OracleDateFormat;
using platform::db::SqliteOracleFunctions;
using platform::db::SqliteValues;

QMutex& registryMutex() {
    static QMutex m;
    return m;
}
QSet<sqlite3*>& registered() {
    static QSet<sqlite3*> s;
    return s;
}
QHash<QString, QByteArray>& rolePasswords() {
    static QHash<QString, QByteArray> h;
    return h;
}
std::atomic<qint64> g_clockOffset{0};

SqliteSession* session(sqlite3_context* ctx) {
    return static_cast<SqliteSession*>(sqlite3_user_data(ctx));
}

QString textArg(sqlite3_value* v) {
    return SqliteValues::text(v);
}

std::string_view bytesArg(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(v))) : std::string_view();
}

constexpr auto isNull = &SqliteValues::isNull;
constexpr auto resultError = &SqliteValues::resultError;
constexpr auto resultNumber = &SqliteValues::resultNumber;
constexpr auto resultText = &SqliteValues::resultText;

// Runs one statement with text arguments on the function's own connection. Returns the
// SQLite result code of the last step; a row's first column goes to `firstColumn`.
int runSql(sqlite3* db, const char* sql, std::initializer_list<QString> args,
           sqlite3_value** firstColumn = nullptr, QString* error = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return rc;
    }
    int i = 1;
    for (const QString& a : args) {
        const QByteArray utf8 = a.toUtf8();
        sqlite3_bind_text(stmt, i++, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && firstColumn)
        *firstColumn = sqlite3_value_dup(sqlite3_column_value(stmt, 0));
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && error)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return rc;
}

// --- Oracle built-ins ------------------------------------------------------------------------

QString caseMapped(const QString& in, bool upper) {
    QString out = in;
    QChar* d = out.data();
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (!d[i].isSurrogate())
            d[i] = upper ? d[i].toUpper() : d[i].toLower();
    }
    return out;
}

// Numbers and dates are cased as the server writes them as text.
void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, caseMapped(SqliteOracleFunctions::textOf(argv[0]), true));
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, caseMapped(SqliteOracleFunctions::textOf(argv[0]), false));
}

// x LIKE y [ESCAPE z] arrives as like(y, x [, z]).
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            return sqlite3_result_null(ctx);
    }
    std::string_view escape;
    if (argc == 3) {
        escape = bytesArg(argv[2]);
        if (QString::fromUtf8(escape.data(), qsizetype(escape.size())).size() != 1)
            return resultError(ctx, QStringLiteral("ORA-01425: o caractere de escape deve ser uma "
                                                   "string de um caractere"));
    }
    const std::string_view pattern = bytesArg(argv[0]);
    // A number or a date is matched as the server writes it as text.
    if (sqlite3_value_type(argv[1]) != SQLITE_TEXT || sqlite3_value_bytes(argv[1]) == 19) {
        const QByteArray text = SqliteOracleFunctions::textOf(argv[1]).toUtf8();
        return sqlite3_result_int(
            ctx, OracleLike::match(pattern, std::string_view(text.constData(), size_t(text.size())),
                                   escape)
                     ? 1
                     : 0);
    }
    const std::string_view text = bytesArg(argv[1]);
    sqlite3_result_int(ctx, OracleLike::match(pattern, text, escape) ? 1 : 0);
}

// The local time needs the time zone, and glibc looks at the zone file on the disk each time it
// is asked; the history triggers ask once for every column of every row they write. The text
// only changes once a second, so it is worked out once a second.
void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    struct Shown {
        qint64 second = std::numeric_limits<qint64>::min();
        QByteArray text;
    };
    thread_local Shown shown;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() + g_clockOffset.load() * 1000;
    const qint64 second = ms >= 0 ? ms / 1000 : -((999 - ms) / 1000);
    if (second != shown.second) {
        shown.text = OracleDateFormat::toStorage(QDateTime::fromSecsSinceEpoch(second)).toUtf8();
        shown.second = second;
    }
    sqlite3_result_text(ctx, shown.text.constData(), int(shown.text.size()), SQLITE_TRANSIENT);
}

void fnToDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || (argc == 2 && isNull(argv[1])))
        return sqlite3_result_null(ctx);
    const QString format = argc == 2 ? textArg(argv[1]) : QStringLiteral("DD/MM/YYYY HH24:MI:SS");
    QString error;
    const QDateTime value = OracleDateFormat::parse(textArg(argv[0]), format, &error);
    if (!value.isValid())
        return resultError(ctx, error);
    resultText(ctx, OracleDateFormat::toStorage(value));
}

// SUBSTR as Oracle counts: position 0 is 1, negative positions count from the end, characters
// (not bytes), and an empty result is NULL.
void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            return sqlite3_result_null(ctx);
    }
    const QList<uint> chars = textArg(argv[0]).toUcs4();
    const qint64 size = chars.size();
    // Clamped before the cast: a position of 1e20 (or an infinity) is past any text, and
    // converting it as it is would be undefined.
    const double position = sqlite3_value_double(argv[1]);
    qint64 pos = std::isnan(position) ? 0 : qint64(std::clamp(std::trunc(position), -1e15, 1e15));
    if (pos == 0)
        pos = 1;
    if (pos < 0)
        pos = size + pos + 1;
    if (pos < 1 || pos > size)
        return sqlite3_result_null(ctx);
    qint64 len = size - pos + 1;
    if (argc == 3) {
        const double wanted = std::trunc(sqlite3_value_double(argv[2]));
        if (wanted < 1)
            return sqlite3_result_null(ctx);
        if (wanted < double(len))
            len = qint64(wanted);
    }
    const QList<uint> part = chars.mid(pos - 1, len);
    resultText(ctx,
               QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size()));
}

// --- sequences ---------------------------------------------------------------------------

void fnNextval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString name = textArg(argv[0]);
    sqlite3* db = sqlite3_context_db_handle(ctx);
    QString error;
    // One statement: the value is written and read back in the same step.
    sqlite3_value* value = nullptr;
    const int rc = runSql(db,
                          "UPDATE HOST_SEQUENCE SET LAST_VALUE = LAST_VALUE + INCREMENT_BY "
                          "WHERE SEQUENCE_NAME = ?1 RETURNING LAST_VALUE",
                          {name}, &value, &error);
    if (rc == SQLITE_DONE)
        return resultError(ctx, QStringLiteral("ORA-02289: a sequência %1 não existe").arg(name));
    if (rc != SQLITE_ROW) {
        resultError(ctx, error);
        // Another connection holding the write lock is told as such, not as a failed
        // statement: the caller may simply try again.
        if ((rc & 0xff) == SQLITE_BUSY)
            sqlite3_result_error_code(ctx, rc);
        return;
    }
    const qint64 next = sqlite3_value_int64(value);
    sqlite3_value_free(value);
    session(ctx)->currentValues.insert(name, next);
    sqlite3_result_int64(ctx, next);
}

void fnCurrval(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const QString name = textArg(argv[0]);
    const auto it = session(ctx)->currentValues.constFind(name);
    if (it == session(ctx)->currentValues.cend())
        return resultError(ctx, QStringLiteral("ORA-08002: a sequência %1.CURRVAL ainda não foi "
                                               "definida nesta sessão")
                                    .arg(name));
    sqlite3_result_int64(ctx, *it);
}

// --- roles and session settings ----------------------------------------------------------

bool sameSecret(const QByteArray& a, const QByteArray& b) {
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const qsizetype n = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char x = i < a.size() ? a[i] : 0;
        const char y = i < b.size() ? b[i] : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

// The password is never part of a message.
void fnSetRole(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return resultError(ctx, QStringLiteral("ORA-01919: a função não existe"));
    const QString role = textArg(argv[0]);
    QByteArray expected;
    bool known = false;
    {
        QMutexLocker lock(&registryMutex());
        const auto it = rolePasswords().constFind(role);
        known = it != rolePasswords().cend();
        if (known)
            expected = *it;
    }
    if (!known)
        return resultError(ctx, QStringLiteral("ORA-01924: a função '%1' não foi concedida ou "
                                               "não existe")
                                    .arg(role));
    const QByteArray given = isNull(argv[1]) ? QByteArray() : textArg(argv[1]).toUtf8();
    if (expected.isEmpty() || !sameSecret(given, expected))
        return resultError(ctx, QStringLiteral("ORA-01979: senha ausente ou inválida para a "
                                               "função '%1'")
                                    .arg(role));
    session(ctx)->roles.insert(role);
    sqlite3_result_null(ctx);
}

void fnSetNls(sqlite3_context* ctx, int, sqlite3_value**) {
    session(ctx)->nlsSet = true;
    sqlite3_result_null(ctx);
}

void fnSetEmpresa(sqlite3_context* ctx, int, sqlite3_value** argv) {
    SqliteSession* s = session(ctx);
    if (isNull(argv[0])) {
        s->hasEmpresa = false;
        return sqlite3_result_null(ctx);
    }
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return resultError(ctx, QStringLiteral("ORA-06502: PL/SQL: erro numérico ou de valor"));
    s->hasEmpresa = true;
    s->empresa = sqlite3_value_double(argv[0]);
    sqlite3_result_null(ctx);
}

void fnGetEmpresa(sqlite3_context* ctx, int, sqlite3_value**) {
    const SqliteSession* s = session(ctx);
    if (!s->hasEmpresa)
        return sqlite3_result_null(ctx);
    resultNumber(ctx, s->empresa);
}

void fnSetUsuario(sqlite3_context* ctx, int, sqlite3_value** argv) {
    session(ctx)->usuario = isNull(argv[0]) ? QString() : textArg(argv[0]).toUpper();
    sqlite3_result_null(ctx);
}

void fnGetUsuario(sqlite3_context* ctx, int, sqlite3_value**) {
    const SqliteSession* s = session(ctx);
    if (s->usuario.isEmpty())
        return sqlite3_result_null(ctx);
    resultText(ctx, s->usuario);
}

void fnSetEstacao(sqlite3_context* ctx, int, sqlite3_value** argv) {
    session(ctx)->estacao = isNull(argv[0]) ? QString() : textArg(argv[0]);
    sqlite3_result_null(ctx);
}

void fnGetEstacao(sqlite3_context* ctx, int, sqlite3_value**) {
    const SqliteSession* s = session(ctx);
    if (s->estacao.isEmpty())
        return sqlite3_result_null(ctx);
    resultText(ctx, s->estacao);
}

// --- What the history triggers read of the session -------------------------------------------
// Read-only, so the triggers of the database may call them.

// A file has no logins: the one who opened it is the operating system's user of the process.
void fnHistLogin(sqlite3_context* ctx, int, sqlite3_value**) {
    static const QString login = [] {
        const passwd* pw = getpwuid(geteuid());
        return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(geteuid());
    }();
    resultText(ctx, login);
}

void fnHistUsuario(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    fnGetUsuario(ctx, argc, argv);
}

// The machine's name is asked of the system once per connection: the triggers ask for it once
// for every column of every row they write.
void fnHistEstacao(sqlite3_context* ctx, int, sqlite3_value**) {
    SqliteSession* s = session(ctx);
    if (!s->estacao.isEmpty())
        return resultText(ctx, s->estacao);
    if (s->maquina.isEmpty())
        s->maquina = QSysInfo::machineHostName();
    resultText(ctx, s->maquina);
}

void fnHistRetencao(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, session(ctx)->retencao ? 1 : 0);
}

// Deletes the history older than the configured years (none, or less than one: keeps all);
// returns how many rows went. The only statement the history's triggers let delete.
void fnAplicaRetencao(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_value* anos = nullptr;
    QString error;
    int rc =
        runSql(db, "SELECT ANOS_RETENCAO_HISTORICO FROM \"NORVA.CONFIG_NORVA\"", {}, &anos, &error);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return resultError(ctx, error);
    // The column holds up to 999 years, but a file's column takes any number: a larger one (up
    // to 1e300) counts as 999 before it becomes an int.
    const double asked = anos ? sqlite3_value_double(anos) : 0;
    const bool keepAll = !anos || isNull(anos) || !(asked >= 1);
    const int years = keepAll ? 0 : int(std::min(asked, 999.0));
    sqlite3_value_free(anos);
    if (keepAll)
        return resultNumber(ctx, 0);
    const QDateTime limit =
        QDateTime::currentDateTime().addSecs(g_clockOffset.load()).addYears(-years);
    SqliteSession* s = session(ctx);
    s->retencao = true;
    rc = runSql(db, "DELETE FROM \"NORVA_HIST.LOCAL_ENTREGA\" WHERE DATA_HORA < ?1",
                {OracleDateFormat::toStorage(limit)}, nullptr, &error);
    s->retencao = false;
    if (rc != SQLITE_DONE)
        return resultError(ctx, error);
    resultNumber(ctx, double(sqlite3_changes(db)));
}

// A session without a user, or a user without a rights row, may do nothing: 1 (not allowed).
void userRight(sqlite3_context* ctx, const char* sql) {
    const SqliteSession* s = session(ctx);
    if (s->usuario.isEmpty())
        return sqlite3_result_int(ctx, 1);
    sqlite3_value* value = nullptr;
    QString error;
    const int rc = runSql(sqlite3_context_db_handle(ctx), sql, {s->usuario}, &value, &error);
    if (rc == SQLITE_DONE)
        return sqlite3_result_int(ctx, 1);
    if (rc != SQLITE_ROW)
        return resultError(ctx, error);
    sqlite3_result_value(ctx, value);
    sqlite3_value_free(value);
}

void fnNoInsert(sqlite3_context* ctx, int, sqlite3_value**) {
    userRight(ctx, "SELECT NO_INSERT FROM \"NORVA.USUARIO_DIREITO\" WHERE USUARIO = ?1");
}
void fnNoUpdate(sqlite3_context* ctx, int, sqlite3_value**) {
    userRight(ctx, "SELECT NO_UPDATE FROM \"NORVA.USUARIO_DIREITO\" WHERE USUARIO = ?1");
}
void fnNoDelete(sqlite3_context* ctx, int, sqlite3_value**) {
    userRight(ctx, "SELECT NO_DELETE FROM \"NORVA.USUARIO_DIREITO\" WHERE USUARIO = ?1");
}

// The user message for an error text; the text itself when no pattern applies or the lookup
// fails (the error dialog must always have something to show).
void fnMensagemErro(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    const QString text = textArg(argv[0]);
    sqlite3_value* value = nullptr;
    const int rc = runSql(sqlite3_context_db_handle(ctx),
                          "SELECT MENSAGEM FROM \"NORVA.MENSAGEM_ERRO\" "
                          "WHERE instr(?1, TRECHO) > 0 ORDER BY ORDEM LIMIT 1",
                          {text}, &value);
    if (rc == SQLITE_ROW && sqlite3_value_type(value) != SQLITE_NULL)
        sqlite3_result_value(ctx, value);
    else
        resultText(ctx, text);
    sqlite3_value_free(value);
}

void fnGravaInconsistencia(sqlite3_context* ctx, int, sqlite3_value**) {
    QString error;
    const int rc = runSql(sqlite3_context_db_handle(ctx),
                          "INSERT INTO \"NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO\" "
                          "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                          "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
                          "FROM \"NORVA_FIS.INCONSISTENCIA_PENDENTE\"",
                          {}, nullptr, &error);
    if (rc != SQLITE_DONE)
        return resultError(ctx, error);
    sqlite3_result_null(ctx);
}

void fnZeraInconsistencia(sqlite3_context* ctx, int, sqlite3_value**) {
    QString error;
    const int rc = runSql(sqlite3_context_db_handle(ctx),
                          "DELETE FROM \"NORVA_FIS.INCONSISTENCIA_PENDENTE\"", {}, nullptr, &error);
    if (rc != SQLITE_DONE)
        return resultError(ctx, error);
    sqlite3_result_null(ctx);
}

void fnSession(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, 1);
}

void destroySession(void* p) {
    auto* s = static_cast<SqliteSession*>(p);
    {
        QMutexLocker lock(&registryMutex());
        registered().remove(s->db);
    }
    delete s;
}

// What belongs to one session: the hand-over rows the host leaves for a module and the
// accounting inconsistencies of its own errors. TEMP tables are the connection's alone, go with
// it, and are found before the main database's tables of the same name.
constexpr const char* kPrivateTables = R"SQL(
CREATE TEMP TABLE IF NOT EXISTS "NORVA.NORVA_SESSION" (
    NAME VARCHAR2(100) NOT NULL,
    C_VALUE VARCHAR2(4000),
    N_VALUE NUMBER);
CREATE TEMP TABLE IF NOT EXISTS "NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO" (
    CODIGO_EMPRESA NUMBER(6),
    DATA DATE,
    CHAVE NUMBER,
    ESPECIE VARCHAR2(10),
    DOCUMENTO VARCHAR2(30),
    DESCRICAO_ERRO VARCHAR2(4000));
CREATE TEMP TABLE IF NOT EXISTS "NORVA_FIS.INCONSISTENCIA_PENDENTE" (
    CODIGO_EMPRESA NUMBER(6),
    DATA DATE,
    CHAVE NUMBER,
    ESPECIE VARCHAR2(10),
    DOCUMENTO VARCHAR2(30),
    DESCRICAO_ERRO VARCHAR2(4000));
)SQL";

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

struct FunctionDef {
    const char* name;
    int args;
    Fn fn;
    int flags;
};

constexpr int kPure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
constexpr int kVolatile = SQLITE_UTF8 | SQLITE_INNOCUOUS;
constexpr int kSession = SQLITE_UTF8 | SQLITE_DIRECTONLY;

const FunctionDef kFunctions[] = {
    {"UPPER", 1, fnUpper, kPure},
    {"LOWER", 1, fnLower, kPure},
    {"LIKE", 2, fnLike, kPure},
    {"LIKE", 3, fnLike, kPure},
    {"SYSDATE", 0, fnSysdate, kVolatile},
    {"TO_DATE", 1, fnToDate, kPure},
    {"TO_DATE", 2, fnToDate, kPure},
    {"ORA_SUBSTR", 2, fnSubstr, kPure},
    {"ORA_SUBSTR", 3, fnSubstr, kPure},
    {"NEXTVAL", 1, fnNextval, kSession},
    {"CURRVAL", 1, fnCurrval, kSession},
    {"NORVA_SET_ROLE", 2, fnSetRole, kSession},
    {"NORVA.SET_NLS_PARAMETERS", 0, fnSetNls, kSession},
    {"NORVA.PKG_NORVA.SET_EMPRESA", 1, fnSetEmpresa, kSession},
    {"NORVA.PKG_NORVA.GET_EMPRESA", 0, fnGetEmpresa, kSession},
    {"NORVA.PKG_NORVA.SET_USUARIO", 1, fnSetUsuario, kSession},
    {"NORVA.PKG_NORVA.GET_USUARIO", 0, fnGetUsuario, kSession},
    {"NORVA.PKG_NORVA.SET_ESTACAO", 1, fnSetEstacao, kSession},
    {"NORVA.PKG_NORVA.GET_ESTACAO", 0, fnGetEstacao, kSession},
    {"NORVA_HIST_LOGIN", 0, fnHistLogin, kVolatile},
    {"NORVA_HIST_USUARIO", 0, fnHistUsuario, kVolatile},
    {"NORVA_HIST_ESTACAO", 0, fnHistEstacao, kVolatile},
    {"NORVA_HIST_RETENCAO", 0, fnHistRetencao, kVolatile},
    {"NORVA_HIST.PKG_HISTORICO.APLICA_RETENCAO", 0, fnAplicaRetencao, kSession},
    {"NORVA.PKG_NORVA.GET_NO_INSERT", 0, fnNoInsert, kSession},
    {"NORVA.PKG_NORVA.GET_NO_UPDATE", 0, fnNoUpdate, kSession},
    {"NORVA.PKG_NORVA.GET_NO_DELETE", 0, fnNoDelete, kSession},
    {"NORVA.PKG_ERRO.MENSAGEM_ERRO", 1, fnMensagemErro, kSession},
    {"NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, fnGravaInconsistencia,
     kSession},
    {"NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, fnZeraInconsistencia,
     kSession},
};

} // namespace

bool SqliteHostFunctions::isRegistered(sqlite3* db) {
    QMutexLocker lock(&registryMutex());
    return registered().contains(db);
}

int SqliteHostFunctions::registerOn(sqlite3* db) {
    if (!db)
        return SQLITE_MISUSE;
    {
        QMutexLocker lock(&registryMutex());
        if (registered().contains(db))
            return SQLITE_OK;
        registered().insert(db);
    }
    auto* s = new SqliteSession;
    s->db = db;
    // The holder function owns the session: SQLite frees it when the connection closes.
    int rc = sqlite3_create_function_v2(db, "NORVA_HOST_SESSION", 0, kSession, s, fnSession,
                                        nullptr, nullptr, destroySession);
    if (rc != SQLITE_OK) {
        // On failure SQLite has already called destroySession.
        return rc;
    }
    for (const FunctionDef& f : kFunctions) {
        rc = sqlite3_create_function_v2(db, f.name, f.args, f.flags, s, f.fn, nullptr, nullptr,
                                        nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    // A file that cannot be read yet (damaged, not a database) still opens, so that its own error
    // is reported where it is used; without these tables a session's statements on them fail
    // instead of reaching shared rows.
    sqlite3_exec(db, kPrivateTables, nullptr, nullptr, nullptr);
    return SqliteOracleFunctions::registerOn(db);
}

void SqliteHostFunctions::setRolePassword(const QString& role, const QString& password) {
    QMutexLocker lock(&registryMutex());
    if (password.isEmpty())
        rolePasswords().remove(role.toUpper());
    else
        rolePasswords().insert(role.toUpper(), password.toUtf8());
}

void SqliteHostFunctions::setClockOffsetSeconds(qint64 seconds) {
    g_clockOffset.store(seconds);
}

qint64 SqliteHostFunctions::clockOffsetSeconds() {
    return g_clockOffset.load();
}

} // namespace norva::erp_standin
