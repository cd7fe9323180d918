/*
 * Pins the contents and order of the global maps that tie dataset columns to JSON field names and
 * kinds. The fixture loads the maps before each of its tests and unloads them afterwards, while
 * the last test drives load and unload itself. The expected keys, counts and kinds are spelled out
 * here, so adding, moving or retyping a mapped field means changing these tables too.
 */
#include "validation/UDeDadosParaJSON.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace norva::validation;

namespace {

// Builds the maps for one test and frees them afterwards, as load and unload do.
class ColumnMaps : public ::testing::Test {
protected:
    void SetUp() override { UDeDadosParaJSON_Initialization(); }
    void TearDown() override { UDeDadosParaJSON_Finalization(); }
};

// One expected map entry. Key and column are held apart because the map stores them separately,
// and some maps leave the column empty.
struct Expected {
    int index;
    const char* key;
    const char* column;
    const char* api;
    TJSONTipoCampo kind;
};

void expectEntries(const TMapaDeDadosParaJSON& map, std::initializer_list<Expected> entries) {
    for (const Expected& e : entries) {
        // A failed ASSERT leaves only this helper, not the test that called it. It guards the
        // Entry call below against an index past the end.
        ASSERT_LT(e.index, map.Count());
        const TDeDadosParaJSON& entry = map.Entry(e.index);
        EXPECT_EQ(map.Key(e.index), QLatin1String(e.key)) << "entry " << e.index;
        EXPECT_EQ(entry.NomeColunaDataSet(), QLatin1String(e.column)) << "entry " << e.index;
        EXPECT_EQ(entry.NomeColunaAPI(), QLatin1String(e.api)) << "entry " << e.index;
        EXPECT_EQ(entry.TipoDoCampoJSON(), e.kind) << "entry " << e.index;
    }
}

TEST_F(ColumnMaps, TituloHasItsFiftyNineFieldsInOrder) {
    ASSERT_NE(MapaTitulo, nullptr);
    const TMapaDeDadosParaJSON& map = *MapaTitulo;
    ASSERT_EQ(map.Count(), 59);

    // These tallies cover the whole map, while the table further down names only selected entries.
    int withoutColumn = 0;
    int money = 0;
    int boolean = 0;
    for (int i = 0; i < map.Count(); ++i) {
        // The key is the dataset column, repeated in the entry.
        EXPECT_EQ(map.Key(i), map.Entry(i).NomeColunaDataSet()) << "entry " << i;
        EXPECT_FALSE(map.Entry(i).NomeColunaAPI().isEmpty()) << "entry " << i;
        withoutColumn += map.Key(i).isEmpty() ? 1 : 0;
        money += map.Entry(i).TipoDoCampoJSON() == TJSONTipoCampo::tpMoney ? 1 : 0;
        boolean += map.Entry(i).TipoDoCampoJSON() == TJSONTipoCampo::tpBoolean ? 1 : 0;
    }
    // Key and column are equal in this map, so 26 empty keys also mean 26 entries without a
    // column, leaving 33 of the 59 with one.
    EXPECT_EQ(withoutColumn, 26);
    // Together with entries 22 and 58 below, a count of one each proves that no other field is
    // money or boolean.
    EXPECT_EQ(money, 1);
    EXPECT_EQ(boolean, 1);

    using enum TJSONTipoCampo;
    // The samples take in both ends of the map and the first empty key, at 25. The comparison is
    // case-sensitive, so the lower-case titulocodprotesto must stay as it is. TituloValorJuros is
    // expected as a string, although VALOR is money.
    expectEntries(
        map, {
                 {0, "LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
                 {13, "SacadoEnderecoPais", "SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
                 {22, "VALOR", "VALOR", "TituloValor", tpMoney},
                 {25, "", "", "TituloCodDesconto", tpString},
                 {33, "", "", "TituloValorJuros", tpString},
                 {37, "CODIGO_PROTESTO", "CODIGO_PROTESTO", "titulocodprotesto", tpString},
                 {57, "", "", "TituloTipoCobranca", tpString},
                 {58, "hibrido", "hibrido", "hibrido", tpBoolean},
             });
}

TEST_F(ColumnMaps, LookupFindsTheFirstEntryUnderAKey) {
    // Twenty-six fields share the empty key; the first of them answers.
    const TDeDadosParaJSON* first = MapaTitulo->Find(QString());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->NomeColunaAPI(), QStringLiteral("TituloCodDesconto"));
    // The same position as in the samples above; a named field inserted before it would shift
    // both.
    EXPECT_EQ(MapaTitulo->IndexOf(QString()), 25);

    // Kept as a pointer so that the lower-case lookup below can be compared by identity: it must
    // give this very entry, not one with equal contents.
    const TDeDadosParaJSON* valor = MapaTitulo->Find(QStringLiteral("VALOR"));
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->NomeColunaAPI(), QStringLiteral("TituloValor"));
    // Field names from a dataset may come in any case.
    EXPECT_EQ(MapaTitulo->Find(QStringLiteral("valor")), valor);
    // A missing key is reported by the return value, nullptr here and -1 from IndexOf, so callers
    // have to test it before using the entry.
    EXPECT_EQ(MapaTitulo->Find(QStringLiteral("NAO_EXISTE")), nullptr);
    EXPECT_EQ(MapaTitulo->IndexOf(QStringLiteral("NAO_EXISTE")), -1);
}

// In the three maps of the table below, only the key names the field, and the entry's own column
// and API names stay empty. The print type map fills in both names, so it is checked on its own
// first.
TEST_F(ColumnMaps, TheOtherFourMaps) {
    using enum TJSONTipoCampo;
    ASSERT_EQ(MapaTipoImpressao->Count(), 1);
    expectEntries(*MapaTipoImpressao, {{0, "TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO",
                                        "TipoImpressao", tpInteger}});

    // Keys are listed in map order. The other two lists name the keys with a special kind, and a
    // key in neither is expected to be a string.
    struct Keyed {
        TMapaDeDadosParaJSON* map;
        QStringList keys;
        QStringList booleans;
        QStringList integers;
    };
    // Built inside the test because it copies the global pointers, which are set only once SetUp
    // has run.
    const Keyed keyed[] = {
        {MapaCedente,
         {"CedenteRazaoSocial", "CedenteNomeFantasia", "CedenteCPFCNPJ",
          "CedenteEnderecoLogradouro", "CedenteEnderecoNumero", "CedenteEnderecoComplemento",
          "CedenteEnderecoBairro", "CedenteEnderecoCEP", "CedenteEnderecoCidadeIBGE",
          "CedenteTelefone", "CedenteEmail"},
         {},
         {}},
        {MapaConta,
         {"ContaCodigoBanco", "ContaAgencia", "ContaAgenciaDV", "ContaNumero", "ContaNumeroDV",
          "ContaTipo", "ContaCodigoBeneficiario", "ContaCodigoEmpresa", "ContaValidacaoAtiva",
          "ContaImpressaoAtualizada"},
         {"ContaValidacaoAtiva", "ContaImpressaoAtualizada"},
         {}},
        {MapaConvenio,
         {"ConvenioNumero", "ConvenioDescricao", "ConvenioCarteira", "ConvenioEspecie",
          "ConvenioPadraoCNAB", "ConvenioReiniciarDiariamente", "ConvenioNumeroRemessa",
          "ConvenioUtilizaVan", "Conta", "ConvenioDensidaDeRemessa", "ConvenioApiId",
          "ConvenioApiKey", "ConvenioApiSecret", "ConvenioEstacao", "ConvenioNossoNumeroBanco"},
         {"ConvenioReiniciarDiariamente", "ConvenioUtilizaVan", "ConvenioNossoNumeroBanco"},
         {"Conta", "ConvenioDensidaDeRemessa"}},
    };
    for (const Keyed& k : keyed) {
        ASSERT_NE(k.map, nullptr);
        // Stops before the loop when the sizes differ, since keys.at(i) must not be asked for an
        // index beyond the list.
        ASSERT_EQ(k.map->Count(), k.keys.size());
        for (int i = 0; i < k.map->Count(); ++i) {
            const QString& key = k.map->Key(i);
            EXPECT_EQ(key, k.keys.at(i));
            EXPECT_TRUE(k.map->Entry(i).NomeColunaDataSet().isEmpty()) << key.toStdString();
            EXPECT_TRUE(k.map->Entry(i).NomeColunaAPI().isEmpty()) << key.toStdString();
            // In the MapaConvenio row, for example, ConvenioUtilizaVan is listed under booleans
            // and gives tpBoolean, Conta is under integers and gives tpInteger, and ConvenioNumero
            // is in neither and gives tpString.
            const TJSONTipoCampo expected = k.booleans.contains(key)   ? tpBoolean
                                            : k.integers.contains(key) ? tpInteger
                                                                       : tpString;
            EXPECT_EQ(k.map->Entry(i).TipoDoCampoJSON(), expected) << key.toStdString();
        }
    }
}

// A plain TEST, without the fixture, so that the calls made here are the only loads and unloads in
// play.
TEST(ColumnMapLifecycle, UnloadEmptiesEveryGlobalAndLoadCanRunAgain) {
    UDeDadosParaJSON_Initialization();
    UDeDadosParaJSON_Initialization(); // rebuilt, not doubled
    // Had the second load appended to the first, the count would be 118.
    EXPECT_EQ(MapaTitulo->Count(), 59);
    UDeDadosParaJSON_Finalization();
    // The pointers have to be null rather than merely freed, because the second unload below goes
    // over the same globals again.
    EXPECT_EQ(MapaTitulo, nullptr);
    EXPECT_EQ(MapaTipoImpressao, nullptr);
    EXPECT_EQ(MapaCedente, nullptr);
    EXPECT_EQ(MapaConta, nullptr);
    EXPECT_EQ(MapaConvenio, nullptr);
    UDeDadosParaJSON_Finalization(); // nothing left to free
    EXPECT_EQ(MapaTitulo, nullptr);
}

} // namespace
