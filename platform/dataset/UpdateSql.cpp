#include "platform/dataset/UpdateSql.h"

#include "platform/dataset/ChangeCheck.h"
#include "platform/dataset/Query.h"
#include "platform/sql/SqlError.h"

namespace norva::platform::db {

namespace {

int slot(UpdateKind kind) {
    return int(kind);
}

QString kindName(UpdateKind kind) {
    switch (kind) {
    case UpdateKind::Insert:
        return QStringLiteral("inclusão");
    case UpdateKind::Modify:
        return QStringLiteral("alteração");
    case UpdateKind::Delete:
        break;
    }
    return QStringLiteral("exclusão");
}

bool isBlankStatement(const QStringList& lines) {
    for (const QString& l : lines)
        if (!l.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

UpdateSql::UpdateSql(QObject* owner)
    : QObject(owner) {
    for (Query*& q : m_statements)
        q = new Query(this);
}

UpdateSql::~UpdateSql() = default;

Query& UpdateSql::statement(UpdateKind kind) {
    return *m_statements[slot(kind)];
}

QStringList UpdateSql::sql(UpdateKind kind) const {
    return m_statements[slot(kind)]->sql();
}

void UpdateSql::setSql(UpdateKind kind, const QStringList& lines) {
    statement(kind).setSql(lines);
}

void UpdateSql::bindParams(Query& q, Query& dataSet, const QVector<QVariant>& values,
                           const QVector<QVariant>& original, const QString& what) {
    for (int i = 0; i < q.paramCount(); ++i) {
        Param& p = q.param(i);
        QString name = p.name();
        bool old = false;
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
            old = true;
            name = name.mid(4);
        } else if (name.startsWith(QLatin1String("NEW_"), Qt::CaseInsensitive) &&
                   !dataSet.findField(name)) {
            name = name.mid(4);
        }
        Field* f = dataSet.findField(name);
        if (!f)
            throw SqlError(
                QStringLiteral(
                    "O parâmetro \"%1\" do comando de %2 não corresponde a nenhum campo.")
                    .arg(p.name(), what));
        const QVector<QVariant>& source = old ? original : values;
        p.setDataType(f->fieldClass() == FieldClass::Memo ? FieldClass::String : f->fieldClass());
        p.setValue(source.value(f->index()));
    }
}

void UpdateSql::apply(UpdateKind kind, Query& dataSet, const QVector<QVariant>& values,
                      const QVector<QVariant>& original) {
    Query& q = statement(kind);
    if (isBlankStatement(q.sql()))
        throw SqlError(
            QStringLiteral("O objeto de atualização não tem comando de %1.").arg(kindName(kind)));
    q.setDatabaseName(dataSet.databaseName());
    bindParams(q, dataSet, values, original, kindName(kind));
    if (kind != UpdateKind::Insert)
        ChangeCheck::verify(q.sql(), dataSet, original);
    q.execSql();
    if (q.rowsAffected() == 0)
        throw SqlError(QStringLiteral("O comando de %1 não encontrou o registro no banco de dados; "
                                      "ele pode ter sido alterado ou excluído por outro usuário.")
                           .arg(kindName(kind)));
}

} // namespace norva::platform::db
