#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>
#include <memory>

namespace norva::platform::db {
class Query;
}

// Small recurring questions to the database. Each routine runs one statement on its own query
// through the alias "Data_Base" and keeps nothing between calls.
namespace norva::data {

// The server's local date and time, to the second.
QDateTime GetDataServidor();

// The next value of a sequence (every call consumes one). Any failure becomes
// "Sequence <name> não existe!".
double GetProximoSequencial(const QString& sequenceName);

// The session's current company, as an integer inside a variant.
QVariant GetEmpresaAtual();

// "<Todas>" for codes <= 0; else the registered name with a-z in upper case (other letters,
// accented ones included, unchanged); empty when no company has the code.
QString GetNomeEmpresa(double codigoEmpresa);

// The current company's logo, owned by the caller; null when there is none or it cannot be read.
std::unique_ptr<QImage> GetLogotipoEmpresa();

// One column of the configuration table's first row; null when the table is empty.
QVariant GetConfiguracao(const QString& column);

// `column` of the row of `table` whose `keyColumn` equals `keyValue` (bound as text), further
// limited by `condition` when it is not empty; null when there is no such row.
QVariant GetValorCampo(const QString& table, const QString& column, const QString& keyColumn,
                       const QString& condition, const QVariant& keyValue);

// Whether the user changed the current record of `dataSet`: false without an open dataset or a
// current record; true at the first field that counts as changed: a large object whose contents
// were assigned since it was read, or (in edit state) a field whose text differs from the text of
// its value as read, or (in insert state) a field that is not null.
bool RegistroAlterado(platform::db::Query* dataSet);

// The text form a key value is bound with.
QString valueToText(const QVariant& v);

// Differences between the server's and the workstation's clocks over this are refused.
constexpr qint64 kMaxClockSkewMs = 3LL * 60 * 60 * 1000;
// True when the clocks differ by more than three hours in either direction.
bool clocksDiffer(const QDateTime& server, const QDateTime& local);

} // namespace norva::data
