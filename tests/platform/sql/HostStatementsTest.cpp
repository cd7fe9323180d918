// Every statement the module writes out, and the ones users compose in the filter and lookup
// dialogs, translated and run on a seeded host database.
#include "erp_standin/schema/HostSchema.h"
#include "tests/support/SchemaDatabase.h"

#include "platform/sql/SqlError.h"

#include <gtest/gtest.h>

#include <functional>

using norva::testsupport::Rows;
using norva::testsupport::SchemaDatabase;

namespace {

// One entry of the ordered list: an Oracle text, its parameters and what must hold after it has
// run.
struct Statement {
    // Shown in failure messages to tell which entry went wrong.
    const char* name;
    QString sql;
    // Keyed by the marker's name without its colon, so :1 is given as "1". Numeric keys are mostly
    // passed as doubles, such as 2.0, and must still match whole-number columns.
    QVariantMap params;
    // Left empty when it is enough that the statement runs without throwing. The database is
    // passed in so that a check can query the effect of a write; such a query is a further run, so
    // column names of the entry itself are compared without running anything first.
    std::function<void(const Rows&, SchemaDatabase&)> check;
};

// Decodes the literal as UTF-8, so that accented names and messages compare correctly.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Flattens one column to text for comparing against a list. A row too short for index c throws
// from at() instead of reading out of bounds.
QStringList column(const Rows& rows, size_t c) {
    QStringList out;
    for (const auto& r : rows)
        out << r.at(c).toString();
    return out;
}

// The aliases carry an accent and, in " UF ", leading and trailing spaces. The search and order
// lines quote them exactly, so translation must keep them character for character.
const QString kCidades =
    s("Select codigo \"Código\", descricao \"Cidade\", uf \" UF \" From Norva_Fin.Cidade");
// A comma join with a block comment inside the SELECT, nested in the lookup's outer query. Postal
// codes point at ID_CIDADE, while the city lookup above shows the separate codigo column.
const QString kCeps =
    s("SELECT /*PRG#1719*/ CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\", C.DESCRICAO "
      "\"Cidade\", C.UF \"Estado\" FROM NORVA_FIN.CEP, NORVA_FIN.CIDADE C WHERE "
      "CEP.CODIGO_CIDADE = C.ID_CIDADE");

// The lookup dialog's statement with a search line and an order line.
QString lookup(const QString& inner, const QString& where, const QString& order) {
    // The inner query is wrapped so that the search and order lines can use its aliases, which a
    // WHERE inside it could not see. The subquery has no alias of its own, which Oracle accepts,
    // and each piece stands on its own line.
    QStringList lines{QStringLiteral("SELECT * FROM ("), inner, QStringLiteral(")"),
                      QStringLiteral("/* Clausula WHERE */")};
    // The marker comment stays even without a clause, so an empty search gives the WHERE marker
    // followed directly by the ORDER BY marker. A non-empty argument must bring its own WHERE
    // keyword; the order line below works the same way.
    if (!where.isEmpty())
        lines << where;
    lines << QStringLiteral("/* Clausula ORDER BY */");
    if (!order.isEmpty())
        lines << order;
    return lines.join(u'\n');
}

// Order matters when adding or moving entries. "set company" must precede "current company" and
// "company logo"; the inconsistencies are recorded, listed and filtered before they are cleared;
// and the default location is looked up before "clear other default" removes it. The counts in the
// last checks depend on the insert and delete before them.
std::vector<Statement> statements() {
    return {
        // Session hand-over.
        {"session parameters",
         s("select * from norva.norva_session where name like '*BDE*%' order by n_value"),
         {},
         [](const Rows& r, SchemaDatabase&) {
             // SetUp stores three session rows, two of which start with *BDE*. The asterisks are
             // ordinary characters in LIKE; only the percent sign is a wildcard.
             ASSERT_EQ(r.size(), 2u);
             // LANGUAGE has n_value 1 and DEFAULT COMPANY has 2, so LANGUAGE comes first although
             // it was inserted second.
             EXPECT_EQ(r[0][0].toString(), s("*BDE*LANGUAGE"));
         }},
        {"session parameters deleted",
         s("delete norva.norva_session where name like '*BDE*%'"),
         {},
         [](const Rows&, SchemaDatabase& db) {
             // Oracle allows DELETE without FROM. Of the three rows only OUTRO lies outside the
             // pattern, so it alone must survive.
             const Rows left = db.run(s("SELECT NAME FROM NORVA.NORVA_SESSION"));
             ASSERT_EQ(left.size(), 1u);
             EXPECT_EQ(left[0][0].toString(), s("OUTRO"));
         }},
        {"role", s("SET ROLE NORVA_USER IDENTIFIED BY TESTROLEPASSWORD0123456789XYZ"), {}, {}},
        {"nls", s("BEGIN NORVA.SET_NLS_PARAMETERS; END;"), {}, {}},
        {"set company",
         s("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;"),
         {{"empresa", 1.0}},
         {}},
        // Database routines.
        {"server clock",
         s("SELECT SYSDATE \"Data\" FROM DUAL"),
         {},
         [](const Rows& r, SchemaDatabase& db) {
             // The quoted alias has to keep its mixed case.
             EXPECT_EQ(db.columns(), QStringList{s("Data")});
             const QVariant v = r.at(0).at(0);
             // The clock may arrive as a real date-time or as text, depending on the engine, so
             // both are brought to a QDateTime before comparing.
             const QDateTime t =
                 v.typeId() == QMetaType::QDateTime
                     ? v.toDateTime()
                     : QDateTime::fromString(v.toString(), s("yyyy-MM-dd HH:mm:ss"));
             ASSERT_TRUE(t.isValid());
             // Allows five seconds either way between the database clock and this process. It also
             // catches a clock given in UTC wherever local time differs from it.
             EXPECT_LE(qAbs(t.secsTo(QDateTime::currentDateTime())), 5);
         }},
        {"next key",
         s("SELECT NORVA_MAT.SQ_LOCAL_ENTREGA.NEXTVAL SEQUENCIAL FROM DUAL"),
         {},
         [](const Rows& r, SchemaDatabase& db) {
             // Checks that the alias without AS survives the rewriting of NEXTVAL.
             EXPECT_EQ(db.columns(), QStringList{s("SEQUENCIAL")});
             EXPECT_EQ(r.at(0).at(0).toLongLong(), 3); // the demo data holds keys 1 and 2
         }},
        {"current company",
         s("select NORVA.PKG_NORVA.Get_Empresa EMPRESA from dual"),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(r.at(0).at(0), QVariant(qint64(1))); }},
        {"company name",
         s("select RAZAO_SOCIAL NOME from NORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"),
         {{"empresa", 1.0}},
         [](const Rows& r, SchemaDatabase&) {
             // Accented letters in stored data must come back unchanged.
             EXPECT_EQ(r.at(0).at(0).toString(), s("Norva Comércio e Indústria Ltda"));
         }},
        {"company logo",
         s("SELECT LOGOTIPO FROM NORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = "
           "NORVA.PKG_NORVA.GET_EMPRESA"),
         {},
         [](const Rows& r, SchemaDatabase&) {
             // The WHERE clause calls a package function without parentheses, so finding one row
             // also shows that the company chosen by "set company" is still in effect. The row
             // exists, but its logo is NULL.
             ASSERT_EQ(r.size(), 1u);
             EXPECT_TRUE(r[0][0].isNull());
         }},
        {"configuration",
         s("SELECT validar_cnpj_cpf FROM NORVA.CONFIG_NORVA"),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(r.at(0).at(0).toInt(), 0); }},
        {"field value",
         s("SELECT Descricao FROM NORVA_FIN.CIDADE WHERE Codigo = :1"),
         {{"1", s("4106902")}},
         [](const Rows& r, SchemaDatabase&) {
             // The code is passed as text. The next entry finds the same city but adds UF = 'SP',
             // which must leave no row.
             EXPECT_EQ(r.at(0).at(0).toString(), s("Curitiba"));
         }},
        {"field value with condition",
         s("SELECT Descricao FROM NORVA_FIN.CIDADE WHERE Codigo = :1\nAND (UF = 'SP')"),
         {{"1", s("4106902")}},
         [](const Rows& r, SchemaDatabase&) { EXPECT_TRUE(r.empty()); }},
        // Error dialog.
        {"user message",
         s("select norva.pkg_erro.mensagem_erro(:1) mensagem from dual"),
         {{"1", s("UNIQUE constraint failed: NORVA_MAT.LOCAL_ENTREGA.LOCAL_DEFAULT")}},
         [](const Rows& r, SchemaDatabase& db) {
             // Each engine words the broken unique index its own way.
             const Rows server =
                 db.engine() == norva::testsupport::TestEngine::PostgreSQL
                     ? db.run(s("select norva.pkg_erro.mensagem_erro(:1) mensagem from dual"),
                              {{s("1"), s("duplicate key value violates unique constraint "
                                          "\"local_entrega_um_default\"")}})
                     : r;
             // On PostgreSQL the entry's own result r, made from SQLite's wording, is not looked
             // at; the query is run again with the server's wording. Both must lead to the same
             // user message.
             EXPECT_EQ(server.at(0).at(0).toString(),
                       s("Já existe outro local de entrega marcado como Default."));
         }},
        {"user message default",
         s("select norva.pkg_erro.mensagem_erro(:1) mensagem from dual"),
         {{"1", s("ORA-20001: CTB_ONLINE falhou\nlinha 2")}},
         [](const Rows& r, SchemaDatabase&) {
             // A text the routine does not recognise comes back whole, line break included.
             EXPECT_EQ(r.at(0).at(0).toString(), s("ORA-20001: CTB_ONLINE falhou\nlinha 2"));
         }},
        {"record inconsistencies",
         QStringLiteral("BEGIN") +
             s("  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
             QStringLiteral("END;"),
         {},
         [](const Rows&, SchemaDatabase& db) {
             // The two pending rows from SetUp must both be recorded. The block is glued together
             // as BEGIN, a call and END, with only the leading spaces of the call as separator.
             EXPECT_EQ(db.run(s("SELECT COUNT(*) FROM NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"))
                           .at(0)
                           .at(0)
                           .toInt(),
                       2);
         }},
        {"inconsistency list",
         s("select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n  from "
           "norva_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie"),
         {},
         [](const Rows& r, SchemaDatabase& db) {
             // Ordered by date, the row of 5 March precedes that of 1 April.
             ASSERT_EQ(r.size(), 2u);
             // The computed column follows those of i.*, so it must be the last one. Its unquoted
             // alias is written in lower case and expected in upper case, as Oracle reports it.
             EXPECT_EQ(db.columns().last(), s("DESCRICAO"));
             // The description stored by SetUp has 300 characters, and substr cuts it to 250.
             EXPECT_EQ(r[0][6].toString().size(), 250);
             EXPECT_EQ(r[0][2].toInt(), 7); // earlier date first
         }},
        {"filter with dates",
         s("SELECT * FROM ( select * from norva_fis.inconsistencia_pendente) X where ( \"DATA\" "
           "BETWEEN TO_DATE('01/03/2024', 'DD-MM-YYYY') AND TO_DATE('31/03/2024', 'DD-MM-YYYY') "
           ")"),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(column(r, 2), QStringList{s("7")}); }},
        {"filter with date equality",
         s("SELECT * FROM ( select * from norva_fis.inconsistencia_pendente) X where ( \"DATA\" = "
           "TO_DATE('05/03/2024', 'DD-MM-YYYY') )"),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(r.size(), 1u); }},
        {"clear inconsistencies",
         QStringLiteral("BEGIN") +
             s("  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
             s("  DELETE NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;"),
         {},
         [](const Rows&, SchemaDatabase& db) {
             // The block holds a package call and a DELETE, and both must take effect: this table
             // and the pending one are expected to be empty. The date filters above read the
             // pending rows, so they have to run earlier.
             EXPECT_TRUE(
                 db.run(s("SELECT * FROM NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")).empty());
             EXPECT_TRUE(db.run(s("SELECT * FROM NORVA_FIS.INCONSISTENCIA_PENDENTE")).empty());
         }},
        // List screen.
        {"rights",
         s("SELECT NVL(norva.pkg_norva.get_NO_INSERT,0) NO_INSERT, "
           "NVL(norva.pkg_norva.get_NO_UPDATE,0) NO_UPDATE, NVL(norva.pkg_norva.get_NO_DELETE,0) "
           "NO_DELETE from DUAL"),
         {},
         [](const Rows& r, SchemaDatabase& db) {
             EXPECT_EQ(db.columns(), (QStringList{"NO_INSERT", "NO_UPDATE", "NO_DELETE"}));
             // SetUp gives RESTRITO the values 1, 0, 0, so only inserting is barred. The user was
             // set as 'restrito', so the lookup must ignore case.
             EXPECT_EQ(r.at(0), (std::vector<QVariant>{qint64(1), qint64(0), qint64(0)}));
         }},
        {"main query",
         s("SELECT * FROM NORVA_MAT.V_LOCAL_ENTREGA"),
         {},
         [](const Rows& r, SchemaDatabase& db) {
             // The full list pins the view's column order, on which the numeric indexes in these
             // checks rely: CIDADE is 10 and SN_DEFAULT is 11.
             EXPECT_EQ(db.columns(),
                       (QStringList{"SEQUENCIAL_LOCAL_ENTREGA", "DESCRICAO_LOCAL", "ENDERECO",
                                    "BAIRRO", "CEP", "CODIGO_CIDADE", "MENSAGEM", "LOCAL_DEFAULT",
                                    "CGC", "INSCRICAO_ESTADUAL", "CIDADE", "SN_DEFAULT"}));
             ASSERT_EQ(r.size(), 2u);
             EXPECT_EQ(r[0][10].toString(), s("São Paulo"));
             EXPECT_EQ(r[0][11].toString(), s("Sim"));
             EXPECT_EQ(r[1][11].toString(), s("Não"));
         }},
        {"title click",
         s("SELECT * FROM (SELECT * FROM NORVA_MAT.V_LOCAL_ENTREGA\n) X\n/* Clausula ORDER BY "
           "*/\nORDER BY \"CIDADE\" DESC /* ORDER DESC */"),
         {},
         [](const Rows& r, SchemaDatabase&) {
             // Descending by city puts São Paulo before Rio de Janeiro. The quoted column comes
             // from the subquery, and the trailing comment must not upset the ORDER BY.
             EXPECT_EQ(column(r, 10), (QStringList{s("São Paulo"), s("Rio de Janeiro")}));
         }},
        {"row refresh",
         s("SELECT * FROM ( SELECT * FROM NORVA_MAT.V_LOCAL_ENTREGA )\n WHERE "
           "SEQUENCIAL_LOCAL_ENTREGA = :pChaveUnica"),
         {{"pChaveUnica", 2.0}},
         [](const Rows& r, SchemaDatabase&) {
             // The key is passed as 2.0 and must match the whole number 2.
             ASSERT_EQ(r.size(), 1u);
             EXPECT_EQ(r[0][1].toString(), s("Depósito Rio"));
         }},
        {"no-op modify", s("UPDATE DUAL SET DUMMY = DUMMY"), {}, {}},
        // Filter dialog: test run and result.
        {"filter test run",
         s("SELECT * FROM ( SELECT * FROM NORVA_MAT.V_LOCAL_ENTREGA) X where ( \"CIDADE\" like "
           "'%Paulo%' ) and 1 = 0/* Clausula ORDER BY */ order by \"DESCRICAO_LOCAL\" desc"),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_TRUE(r.empty()); }},
        {"filter result",
         s("SELECT * FROM ( SELECT * FROM NORVA_MAT.V_LOCAL_ENTREGA) X where ( \"CIDADE\" like "
           "'%Paulo%' OR \"CIDADE\" like '%paulo%' ) AND (LOCAL_DEFAULT = 1)/* Clausula ORDER BY "
           "*/ order by \"DESCRICAO_LOCAL\" desc,CEP"),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(column(r, 1), QStringList{s("Matriz")}); }},
        // Lookup dialogs.
        {"word search",
         s("SELECT codigo, descricao FROM NORVA_FIN.CIDADE WHERE descricao LIKE :WordSearch"),
         {{"WordSearch", s("%ÃO%")}},
         [](const Rows& r, SchemaDatabase&) { EXPECT_TRUE(r.empty()); }},
        {"word search sorted",
         s("SELECT codigo, descricao FROM NORVA_FIN.CIDADE  where descricao LIKE :WordSearch "
           "order by \"CODIGO\" DESC /* ORDER DESC */"),
         {{"WordSearch", s("%o%")}},
         [](const Rows& r, SchemaDatabase&) {
             // Among the cities containing a lower-case o, Porto Alegre must have the highest
             // CODIGO, since the sort is descending.
             EXPECT_EQ(column(r, 1).first(), s("Porto Alegre"));
             // Brasília has no o at all, so its absence shows that the pattern really filters.
             EXPECT_FALSE(column(r, 1).contains(s("Brasília")));
         }},
        {"city lookup",
         lookup(kCidades, {}, {}),
         {},
         [](const Rows& r, SchemaDatabase& db) {
             // With neither search nor order line, the outer SELECT * must pass the aliases
             // through untouched, including the spaces around UF.
             EXPECT_EQ(db.columns(), (QStringList{s("Código"), s("Cidade"), s(" UF ")}));
             EXPECT_EQ(r.size(), 10u);
         }},
        {"city lookup upper, lower-case accent",
         lookup(kCidades, s("WHERE Upper(\"Cidade\") LIKE '%SãO%' "), {}),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_TRUE(r.empty()); }},
        {"city lookup upper, upper-case accent",
         lookup(kCidades, s("WHERE Upper(\"Cidade\") LIKE '%SÃO%' "), s("ORDER BY \"Código\"")),
         {},
         [](const Rows& r, SchemaDatabase&) {
             // Upper must also fold accented letters, turning São into SÃO. SQLite's built-in
             // upper changes only ASCII and would give SãO, which is the pattern the previous
             // entry expects to match nothing.
             EXPECT_EQ(column(r, 1), QStringList{s("São Paulo")});
         }},
        {"city lookup lower",
         lookup(kCidades, s("WHERE Lower(\"Cidade\") LIKE '%bárbara%' "), {}),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(r.size(), 1u); }},
        {"city lookup exact, apostrophe",
         lookup(kCidades, s("WHERE \"Cidade\" = 'Santa Bárbara d''Oeste' "), {}),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(r.size(), 1u); }},
        {"city lookup case-sensitive like",
         lookup(kCidades, s("WHERE \"Cidade\" LIKE 'curitiba' "), {}),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_TRUE(r.empty()); }},
        {"city lookup underscore is one character",
         lookup(kCidades, s("WHERE \"Cidade\" LIKE 'S_o Paulo' "), {}),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(r.size(), 1u); }},
        {"city lookup by state",
         lookup(kCidades, s("WHERE \" UF \" >= 'SP' "), s("ORDER BY \" UF \"")),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(r.size(), 3u); }},
        {"postal-code lookup",
         lookup(kCeps, s("WHERE Upper(\"Cidade\") LIKE '%PAULO%' "), s("ORDER BY \"CEP\"")),
         {},
         [](const Rows& r, SchemaDatabase& db) {
             // Aliases of a joined query must come through the wrapper just like those of a single
             // table.
             EXPECT_EQ(db.columns(),
                       (QStringList{s("CEP"), s("Logradouro"), s("Cidade"), s("Estado")}));
             // Upper makes 'São Paulo' match '%PAULO%', and the two codes must come back in
             // ascending order.
             EXPECT_EQ(column(r, 0), (QStringList{s("01001-000"), s("01310-100")}));
         }},
        {"report lookup",
         s("SELECT T.*  FROM (\nSELECT 0 SEL, codigo, descricao, 1 ATIVO FROM NORVA_FIN.CIDADE\n) "
           "T \n/* Clausula WHERE */\nWHERE Upper(\"DESCRICAO\") LIKE '%SÃO%' \n/* Clausula ORDER "
           "BY */\n AND ATIVO = 1 "),
         {},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(r.size(), 1u); }},
        // Delivery locations: save checks and cached updates.
        {"other default",
         s("SELECT * FROM NORVA_MAT.Local_Entrega\nWHERE Local_Default=1 AND "
           "SEQUENCIAL_LOCAL_ENTREGA <> :sequencial"),
         {{"sequencial", 3.0}},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(column(r, 1), QStringList{s("Matriz")}); }},
        {"own default excluded",
         s("SELECT * FROM NORVA_MAT.Local_Entrega\nWHERE Local_Default=1 AND "
           "SEQUENCIAL_LOCAL_ENTREGA <> :sequencial"),
         {{"sequencial", 1.0}},
         [](const Rows& r, SchemaDatabase&) { EXPECT_TRUE(r.empty()); }},
        {"city state",
         s("select uf  \n  from norva_fin.cidade \n where id_cidade  = :codigo_cidade"),
         {{"codigo_cidade", 3304557.0}},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(r.at(0).at(0).toString(), s("RJ")); }},
        {"postal-code state",
         s("select ci.uf  \n  from norva_fin.cep cep \n      ,norva_fin.cidade ci \n where "
           "cep.codigo_cidade = ci.id_cidade \n   and cep.cep  = :codigo_cep  "),
         {{"codigo_cep", s("30130-000")}},
         [](const Rows& r, SchemaDatabase&) { EXPECT_EQ(r.at(0).at(0).toString(), s("MG")); }},
        {"clear other default",
         s("UPDATE NORVA_MAT.LOCAL_ENTREGA\nSET LOCAL_DEFAULT=0 WHERE "
           "SEQUENCIAL_LOCAL_ENTREGA=:local"),
         {{"local", 1.0}},
         {}},
        {"insert",
         s("insert into NORVA_MAT.LOCAL_ENTREGA\n  (SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL, "
           "ENDERECO, BAIRRO, CEP, CODIGO_CIDADE, MENSAGEM, LOCAL_DEFAULT, CGC, "
           "INSCRICAO_ESTADUAL)\nvalues\n  (:SEQUENCIAL_LOCAL_ENTREGA, :DESCRICAO_LOCAL, "
           ":ENDERECO, :BAIRRO, :CEP, :CODIGO_CIDADE, :MENSAGEM, :LOCAL_DEFAULT, :CGC, "
           ":INSCRICAO_ESTADUAL)"),
         {{"SEQUENCIAL_LOCAL_ENTREGA", 3.0},
          {"DESCRICAO_LOCAL", s("Filial BH")},
          {"CEP", s("30130-000")},
          {"CODIGO_CIDADE", 3106200.0},
          {"LOCAL_DEFAULT", 1},
          {"MENSAGEM", s("Portão 2")}},
         [](const Rows&, SchemaDatabase& db) {
             // Read through the view, to show that the city is resolved as well. The insert gives
             // no value for ENDERECO, BAIRRO, CGC and INSCRICAO_ESTADUAL, so it also relies on run
             // accepting markers without an entry in the map.
             const Rows r = db.run(s("SELECT SEQUENCIAL_LOCAL_ENTREGA, CIDADE, SN_DEFAULT FROM "
                                     "NORVA_MAT.V_LOCAL_ENTREGA WHERE LOCAL_DEFAULT = 1"));
             // Only one default may exist. "clear other default" first set location 1 to 0, so the
             // new location 3 is the only one left with 1.
             ASSERT_EQ(r.size(), 1u);
             EXPECT_EQ(r[0][0], QVariant(qint64(3))); // a float key is stored as a whole number
             EXPECT_EQ(r[0][1].toString(), s("Belo Horizonte"));
         }},
        {"modify",
         s("update NORVA_MAT.LOCAL_ENTREGA\nset\n  SEQUENCIAL_LOCAL_ENTREGA = "
           ":SEQUENCIAL_LOCAL_ENTREGA,\n  DESCRICAO_LOCAL = :DESCRICAO_LOCAL,\n  ENDERECO = "
           ":ENDERECO,\n  BAIRRO = :BAIRRO,\n  CEP = :CEP,\n  CODIGO_CIDADE = :CODIGO_CIDADE,\n  "
           "MENSAGEM = :MENSAGEM,\n  LOCAL_DEFAULT = :LOCAL_DEFAULT,\n  CGC = :CGC,\n  "
           "INSCRICAO_ESTADUAL = :INSCRICAO_ESTADUAL\nwhere\n  SEQUENCIAL_LOCAL_ENTREGA = "
           ":OLD_SEQUENCIAL_LOCAL_ENTREGA"),
         {{"SEQUENCIAL_LOCAL_ENTREGA", 2.0},
          {"OLD_SEQUENCIAL_LOCAL_ENTREGA", 2.0},
          {"DESCRICAO_LOCAL", s("Depósito Rio (novo)")},
          {"LOCAL_DEFAULT", 0},
          {"CODIGO_CIDADE", 3304557.0}},
         [](const Rows&, SchemaDatabase& db) {
             // The statement finds the row by the OLD_ parameter and writes the key from the other
             // one; here both are 2, so the row keeps its key and takes the new description.
             EXPECT_EQ(db.run(s("SELECT DESCRICAO_LOCAL FROM NORVA_MAT.LOCAL_ENTREGA WHERE "
                                "SEQUENCIAL_LOCAL_ENTREGA = 2"))
                           .at(0)
                           .at(0)
                           .toString(),
                       s("Depósito Rio (novo)"));
         }},
        {"delete",
         s("delete from NORVA_MAT.LOCAL_ENTREGA\nwhere\n  SEQUENCIAL_LOCAL_ENTREGA = "
           ":OLD_SEQUENCIAL_LOCAL_ENTREGA"),
         {{"OLD_SEQUENCIAL_LOCAL_ENTREGA", 2.0}},
         [](const Rows&, SchemaDatabase& db) {
             // The demo data held locations 1 and 2 and the insert added 3; deleting 2 leaves two
             // rows.
             EXPECT_EQ(db.run(s("SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA")).at(0).at(0),
                       QVariant(qint64(2)));
         }},
    };
}

// Runs the same list once for each engine given by testEngines.
class HostStatements : public ::testing::TestWithParam<norva::testsupport::TestEngine> {
protected:
    void SetUp() override {
        // If SetUp ends here, holder stays null, and TearDown has to cope with that.
        NORVA_REQUIRE_ENGINE(GetParam());
        holder = std::make_unique<SchemaDatabase>(GetParam());
        SchemaDatabase& db = *holder;
        // Must equal the password written out in the "role" entry, or SET ROLE is refused.
        db.setRolePassword(s("TESTROLEPASSWORD0123456789XYZ"));
        // OUTRO is there as a row the *BDE* pattern must leave alone. The n_value numbers run
        // against insertion order, so the sort has something to do.
        db.run(s("INSERT INTO NORVA.NORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES "
                 "('*BDE*DEFAULT COMPANY', '12', 2), ('*BDE*LANGUAGE', '3', 1), "
                 "('OUTRO', 'x', 3)"));
        // Needed before the "rights" entry; the user is then selected in lower case on purpose of
        // matching this upper-case name.
        db.run(s("INSERT INTO NORVA.USUARIO_DIREITO VALUES ('RESTRITO', 1, 0, 0)"));
        db.run(s("BEGIN NORVA.PKG_NORVA.SET_USUARIO('restrito'); END;"));
        // The first row falls at midnight on 5 March, so it meets both the March range and the
        // equality filter; the second, on 1 April, meets neither. The bound text of 300 characters
        // is longer than the 250 that the list query keeps.
        db.run(s("INSERT INTO NORVA_FIS.INCONSISTENCIA_PENDENTE VALUES "
                 "(1, '2024-03-05 00:00:00', 7, 'NF', '123', :longo), "
                 "(1, '2024-04-01 10:00:00', 8, 'CT', '456', 'Conta inexistente')"),
               {{s("longo"), QString(300, QLatin1Char('x'))}});
    }
    void TearDown() override {
        // Goes through the object, so it has to come before the reset.
        if (holder)
            holder->setRolePassword({});
        holder.reset();
    }

    std::unique_ptr<SchemaDatabase> holder;
};

// engineName supplies the suffix that tells the runs apart in the test output.
INSTANTIATE_TEST_SUITE_P(Engines, HostStatements,
                         ::testing::ValuesIn(norva::testsupport::testEngines()),
                         norva::testsupport::engineName);

} // namespace

// The statements run in order on one database: later ones see what earlier ones did, as in a
// session of the module.
TEST_P(HostStatements, EveryStatementTranslatesAndRuns) {
    SchemaDatabase& db = *holder;
    for (const Statement& st : statements()) {
        // Adds the entry's name to any failure reported inside its check.
        SCOPED_TRACE(st.name);
        Rows rows;
        // An SqlError is recorded as a failure and the loop goes on, so one run reports every
        // broken statement. Later entries may then fail merely because an earlier write did not
        // happen; look at the first failure first.
        try {
            rows = db.run(st.sql, st.params);
        } catch (const norva::platform::db::SqlError& e) {
            ADD_FAILURE() << st.name << ": " << e.what();
            // Skips the check, because rows holds nothing from the failed statement.
            continue;
        }
        // An empty std::function would throw when called. An ASSERT inside a check leaves only
        // that lambda, so the remaining statements still run.
        if (st.check)
            st.check(rows, db);
    }
}
