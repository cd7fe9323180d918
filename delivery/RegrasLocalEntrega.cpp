/*
 * Holds the rules and the SQL for delivery locations, so that the import and the screens save by
 * the same ones. The statements are built from a single column list, with parameters named after
 * the columns, which lets callers set values by column name. The checks return a result or a ready
 * message and leave it to the caller to ask, refuse or go on. The two state lookups belong to each
 * object and are reused from call to call; the remaining rules are static and keep no state
 * between calls.
 */
#include "delivery/RegrasLocalEntrega.h"

#include "data/DatabaseRoutines.h"
#include "validation/TCheckCGC.h"

#include "platform/dataset/Query.h"
#include "platform/db/FieldClass.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace norva::delivery {

using platform::db::FieldClass;
using platform::db::Query;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// The texts are the list screen's and the detail screen's, translated where they always were.
QString textoDaLista(const char* source) {
    return QCoreApplication::translate("norva::delivery::TF_Local_Entrega", source);
}

// A lookup of one state by one parameter, prepared once and run as often as needed.
class ConsultaUf {
public:
    // The parameter is looked up and typed once; uf then only changes its value. It belongs to
    // m_query, so the pointer is good only while that query keeps this SQL.
    ConsultaUf(const QStringList& sql, const QString& param, FieldClass type) {
        m_query.setDatabaseName(kDataBase);
        m_query.setSql(sql);
        m_param = &m_query.paramByName(param);
        m_param->setDataType(type);
    }
    // The first row's "uf", or empty when there is none.
    QString uf(const QVariant& value) {
        m_param->setValue(value);
        // Closed before opening so that the query runs again with the new value, and closed again
        // after reading so that no result stays open between lines.
        m_query.close();
        m_query.open();
        const QString uf =
            m_query.isEmpty() ? QString() : m_query.fieldByName(QStringLiteral("uf")).asString();
        m_query.close();
        return uf;
    }

private:
    Query m_query;
    platform::db::Param* m_param = nullptr;
};

double comoNumero(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

// The lookup by city and the one by postal code both return a column called "uf", the name
// ConsultaUf reads. They are kept as members so that a file of many lines does not build the
// queries anew for each.
struct RegrasLocalEntrega::Consultas {
    ConsultaUf cidade{{QStringLiteral("select uf                   "),
                       QStringLiteral("  from norva_fin.cidade     "),
                       QStringLiteral(" where id_cidade  = :codigo_cidade")},
                      QStringLiteral("codigo_cidade"),
                      FieldClass::Float};
    ConsultaUf cep{{QStringLiteral("select ci.uf                           "),
                    QStringLiteral("  from norva_fin.cep cep               "),
                    QStringLiteral("      ,norva_fin.cidade ci             "),
                    QStringLiteral(" where cep.codigo_cidade = ci.id_cidade"),
                    QStringLiteral("   and cep.cep  = :codigo_cep          ")},
                   QStringLiteral("codigo_cep"),
                   FieldClass::String};
};

RegrasLocalEntrega::RegrasLocalEntrega()
    : m_consultas(std::make_unique<Consultas>()) {}

// Defined here, where Consultas is a complete type: the unique_ptr needs that to delete it.
RegrasLocalEntrega::~RegrasLocalEntrega() = default;

const QString RegrasLocalEntrega::kMascaraCep = QStringLiteral("00000\\-000;1;_");
const QString RegrasLocalEntrega::kSequencia = QStringLiteral("NORVA_MAT.SQ_LOCAL_ENTREGA");

// The order is a contract: the key comes first, and the import fills its parameters by position in
// this list. The list is built once and handed out by reference.
const QStringList& RegrasLocalEntrega::colunas() {
    static const QStringList list{QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"),
                                  QStringLiteral("DESCRICAO_LOCAL"),
                                  QStringLiteral("ENDERECO"),
                                  QStringLiteral("BAIRRO"),
                                  QStringLiteral("CEP"),
                                  QStringLiteral("CODIGO_CIDADE"),
                                  QStringLiteral("MENSAGEM"),
                                  QStringLiteral("LOCAL_DEFAULT"),
                                  QStringLiteral("CGC"),
                                  QStringLiteral("INSCRICAO_ESTADUAL")};
    return list;
}

// Column names and parameters come from the same loop, so they cannot get out of step. CEP, for
// instance, gives the column CEP and the parameter :CEP.
QStringList RegrasLocalEntrega::insertSql() {
    QStringList nomes, valores;
    for (const QString& c : colunas()) {
        nomes << c;
        valores << QLatin1Char(':') + c;
    }
    return {QStringLiteral("insert into NORVA_MAT.LOCAL_ENTREGA"),
            QStringLiteral("  (") + nomes.join(QStringLiteral(", ")) + QLatin1Char(')'),
            QStringLiteral("values"),
            QStringLiteral("  (") + valores.join(QStringLiteral(", ")) + QLatin1Char(')')};
}

QStringList RegrasLocalEntrega::modifySql() {
    QStringList sql{QStringLiteral("update NORVA_MAT.LOCAL_ENTREGA"), QStringLiteral("set")};
    // The lines look like "  CEP = :CEP," and the last one has no comma, which would break the
    // statement before "where". The key is among the columns set, so the row is found by the
    // separate OLD_ parameter, which holds the key from before the change.
    for (qsizetype i = 0; i < colunas().size(); ++i)
        sql << QStringLiteral("  %1 = :%1%2")
                   .arg(colunas().at(i),
                        i + 1 < colunas().size() ? QStringLiteral(",") : QString());
    sql << QStringLiteral("where")
        << QStringLiteral("  SEQUENCIAL_LOCAL_ENTREGA = :OLD_SEQUENCIAL_LOCAL_ENTREGA");
    return sql;
}

QStringList RegrasLocalEntrega::deleteSql() {
    return {QStringLiteral("delete from NORVA_MAT.LOCAL_ENTREGA"), QStringLiteral("where"),
            QStringLiteral("  SEQUENCIAL_LOCAL_ENTREGA = :OLD_SEQUENCIAL_LOCAL_ENTREGA")};
}

// Clears one location by its key and not all that are marked, so the caller changes only the row
// it asked about. The parameter is called "local", the name importa sets.
QStringList RegrasLocalEntrega::tiraDefaultSql() {
    return {QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA"),
            QStringLiteral("SET LOCAL_DEFAULT=0 WHERE SEQUENCIAL_LOCAL_ENTREGA=:local")};
}

// Finds a default location other than the given one; the row being saved must not be reported as
// its own rival. If several are marked, the first row returned is taken, and the query sets no
// order.
std::optional<RegrasLocalEntrega::OutroDefault>
RegrasLocalEntrega::outroDefault(double sequencial) {
    Query outro;
    outro.setDatabaseName(kDataBase);
    outro.setSql(
        {QStringLiteral("SELECT * FROM NORVA_MAT.Local_Entrega"),
         QStringLiteral("WHERE Local_Default=1 AND SEQUENCIAL_LOCAL_ENTREGA <> :sequencial")});
    platform::db::Param& p = outro.paramByName(QStringLiteral("sequencial"));
    p.setDataType(FieldClass::Float);
    p.setValue(sequencial);
    outro.open();
    if (outro.isEmpty())
        return std::nullopt;
    return OutroDefault{outro.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asFloat(),
                        outro.fieldByName(QStringLiteral("DESCRICAO_LOCAL")).asString()};
}

// The description goes into the first text before the second is joined on, and the carriage return
// puts the question on its own line.
QString RegrasLocalEntrega::perguntaDefault(const QString& descricaoDoOutro) {
    return textoDaLista("Local %1, é o Default.").arg(descricaoDoOutro) + QChar(13) +
           textoDaLista("Deseja alterar ?");
}

std::optional<QString> RegrasLocalEntrega::ufDiferente(const QVariant& codigoCidade,
                                                       const QVariant& cep) {
    // Without a postal code there is nothing to compare, and no query is run.
    if (cep.isNull())
        return std::nullopt;
    const QString ufCidade = m_consultas->cidade.uf(comoNumero(codigoCidade));
    const QString ufCep = m_consultas->cep.uf(cep.toString());
    // A lookup that finds nothing gives an empty state. Two empty ones are equal and pass; one
    // empty against "SP" is a difference and is reported with an empty pair of brackets.
    if (ufCidade == ufCep)
        return std::nullopt;
    // The space at the end belongs to the source text by which the translation is found, so it
    // must stay; the import trims it from the result.
    return textoDaLista("UF da Cidade [%1] Diferente da UF do CEP [%2] ! Favor Verificar. ")
        .arg(ufCidade, ufCep);
}

// The import also uses this to see whether a city exists: it takes a null result as a code that is
// not registered.
QVariant RegrasLocalEntrega::nomeDaCidade(const QVariant& codigoCidade) {
    return data::GetValorCampo(QStringLiteral("NORVA_FIN.CIDADE"), QStringLiteral("Descricao"),
                               QStringLiteral("Codigo"), QString(), comoNumero(codigoCidade));
}

bool RegrasLocalEntrega::validaCnpj() {
    const QVariant chave = data::GetConfiguracao(QStringLiteral("validar_cnpj_cpf"));
    bool numero = false;
    // Only a value that reads as the number 1 turns the check on. A missing setting, a 0 or a word
    // leaves it off; the flag confirms that the text really was a number.
    return !chave.isNull() && chave.toDouble(&numero) == 1.0 && numero;
}

bool RegrasLocalEntrega::cnpjValido(const QString& texto) {
    return validation::TCheckCGC::IsValid(texto);
}

QString RegrasLocalEntrega::cnpjInvalido() {
    // The context is that of the detail screen and not of the list, so textoDaLista would not find
    // this translation.
    return QCoreApplication::translate("norva::delivery::TF_Local_Entrega_Detalhe",
                                       "CNPJ Inválido !");
}

std::optional<QString> RegrasLocalEntrega::cepNaMascara(const QString& texto) {
    // Accepts eight digits with or without the hyphen and gives them back with it: 01310100 and
    // 01310-100 both become 01310-100. The anchors refuse anything longer or shorter, so the
    // stored form has one shape of nine characters.
    static const QRegularExpression cep(QStringLiteral("^(\\d{5})-?(\\d{3})$"));
    const QRegularExpressionMatch m = cep.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1) + QLatin1Char('-') + m.captured(2);
}

} // namespace norva::delivery
