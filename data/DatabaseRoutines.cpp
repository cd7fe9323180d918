#include "data/DatabaseRoutines.h"

#include "platform/dataset/Query.h"
#include "platform/db/SqlBusy.h"
#include "platform/sql/SqlError.h"

#include <QRegularExpression>

namespace norva::data {

using platform::db::Query;
using platform::db::SqlError;

namespace {

void requireName(const QString& what, const QString& name) {
    // Names become part of the statement text; only plain (optionally schema-qualified) names.
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*){0,2}$"));
    if (!plain.match(name).hasMatch())
        throw SqlError(QStringLiteral("Nome de %1 inválido: \"%2\".").arg(what, name));
}

Query* dataBaseQuery(Query& q) {
    q.setDatabaseName(QStringLiteral("Data_Base"));
    return &q;
}

} // namespace

QDateTime GetDataServidor() {
    Query q;
    dataBaseQuery(q);
    q.setSql({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

double GetProximoSequencial(const QString& sequenceName) {
    const QString name = sequenceName.trimmed();
    try {
        requireName(QStringLiteral("sequence"), name);
        Query q;
        dataBaseQuery(q);
        q.setSql(
            {QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")});
        q.open();
        return q.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const SqlError& e) {
        // Another workstation holding the database is no missing sequence: saying so would
        // send the user looking for a fault that is not there.
        if (platform::db::isBusy(e))
            throw;
        throw SqlError(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    } catch (const std::exception&) {
        throw SqlError(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

QVariant GetEmpresaAtual() {
    Query q;
    dataBaseQuery(q);
    q.setSql({QStringLiteral("select NORVA.PKG_NORVA.Get_Empresa EMPRESA from dual")});
    q.open();
    return QVariant(q.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

QString GetNomeEmpresa(double codigoEmpresa) {
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    Query q;
    dataBaseQuery(q);
    q.setSql({QStringLiteral(
        "select RAZAO_SOCIAL NOME from NORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    q.paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    q.open();
    if (q.isEmpty())
        return {};
    QString name = q.fieldByName(QStringLiteral("NOME")).asString();
    for (QChar& c : name)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return name;
}

std::unique_ptr<QImage> GetLogotipoEmpresa() {
    try {
        Query q;
        dataBaseQuery(q);
        q.setSql({QStringLiteral("SELECT LOGOTIPO FROM NORVA_FIS.EMPRESA"),
                  QStringLiteral(" WHERE CODIGO_EMPRESA = NORVA.PKG_NORVA.GET_EMPRESA")});
        q.open();
        if (q.isEmpty() || q.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return nullptr;
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(q.fieldByName(QStringLiteral("LOGOTIPO")).asBytes()) ||
            image->isNull())
            return nullptr;
        return image;
    } catch (...) {
        // A missing logo never stops a listing.
        return nullptr;
    }
}

QVariant GetConfiguracao(const QString& column) {
    requireName(QStringLiteral("coluna"), column);
    Query q;
    dataBaseQuery(q);
    q.setSql({QStringLiteral("SELECT ") + column + QStringLiteral(" FROM NORVA.CONFIG_NORVA")});
    q.open();
    if (q.isEmpty())
        return {};
    return q.fieldByName(column).value();
}

bool RegistroAlterado(Query* dataSet) {
    if (!dataSet || !dataSet->active() || dataSet->recNo() < 0)
        return false;
    const platform::db::DataSetState state = dataSet->state();
    for (int i = 0; i < dataSet->fieldCount(); ++i) {
        const platform::db::Field& f = dataSet->field(i);
        if (f.isBlob()) {
            if (f.modified())
                return true;
            continue;
        }
        if (state == platform::db::DataSetState::Edit &&
            platform::db::Field::textOf(f.newValue()) != platform::db::Field::textOf(f.oldValue()))
            return true;
        if (state == platform::db::DataSetState::Insert && !f.isNull())
            return true;
    }
    return false;
}

QString valueToText(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return v.toString();
    }
}

QVariant GetValorCampo(const QString& table, const QString& column, const QString& keyColumn,
                       const QString& condition, const QVariant& keyValue) {
    requireName(QStringLiteral("tabela"), table);
    requireName(QStringLiteral("coluna"), column);
    requireName(QStringLiteral("coluna"), keyColumn);
    Query q;
    dataBaseQuery(q);
    QStringList lines{QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                      QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" = :1")};
    if (!condition.isEmpty())
        lines.append(QStringLiteral("AND (") + condition + QLatin1Char(')'));
    q.setSql(lines);
    // A lookup by key only reads, whatever the extra condition holds.
    q.setReadOnly(true);
    q.paramByName(QStringLiteral("1")).setAsString(valueToText(keyValue));
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

bool clocksDiffer(const QDateTime& server, const QDateTime& local) {
    const qint64 diff = server.msecsTo(local);
    return diff > kMaxClockSkewMs || diff < -kMaxClockSkewMs;
}

} // namespace norva::data
