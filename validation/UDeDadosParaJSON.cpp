/*
 * Holds the contents of five column maps as constant tables and turns them into heap objects
 * behind global pointers. Initialization first runs Finalization, then builds one map from each
 * table; each row becomes an entry that its map owns. Finalization deletes the maps and leaves the
 * pointers null. The pointers are therefore usable only between the two calls, and a rebuild
 * invalidates whatever was obtained from the maps before it.
 */
#include "validation/UDeDadosParaJSON.h"

#include <iterator>
#include <memory>

namespace norva::validation {

// The five pointers start as null constants, set before any code runs, so the clean-up at the
// start of the first initialization finds nothing to delete. They own their maps; users must not
// delete them.
TMapaDeDadosParaJSON* MapaTitulo = nullptr;
TMapaDeDadosParaJSON* MapaTipoImpressao = nullptr;
TMapaDeDadosParaJSON* MapaCedente = nullptr;
TMapaDeDadosParaJSON* MapaConta = nullptr;
TMapaDeDadosParaJSON* MapaConvenio = nullptr;

namespace {

using enum TJSONTipoCampo;

// One entry of a map: the key, the dataset column and the JSON name it carries, and the kind.
struct Field {
    // Becomes the map key, which lookups compare without regard to case. Rows may share a key: all
    // are kept in table order, but a keyed lookup reaches just the first, and the others need
    // their index.
    const char* key;
    const char* column;
    // In the titulo table the row with key VALOR carries TituloValor here and tpMoney as its kind,
    // so MapaTitulo->Find("valor") returns an entry with that JSON name and kind.
    const char* api;
    // Only recorded in the entry; nothing here converts or checks a value against it.
    TJSONTipoCampo kind;
};

// Bank slip: key and column are the dataset column, empty when the field has no column.
constexpr Field titulo[] = {
    {"LOCAL_PAGAMENTO", "LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
    {"CONTA_CORRENTE_DEFAULT", "CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV",
     tpString},
    {"ID_ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
    {"CODIGO_BANCO", "CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
    {"CNPJ_CLIENTE", "CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
    {"EMAIL_FINANCEIRO", "EMAIL_FINANCEIRO", "SacadoEmail", tpString},
    {"ENDERECO_NUMERO_PLUGBOLETO", "ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
    {"BAIRRO", "BAIRRO", "SacadoEnderecoBairro", tpString},
    {"CEP", "CEP", "SacadoEnderecoCep", tpString},
    {"CIDADE", "CIDADE", "SacadoEnderecoCidade", tpString},
    {"COMPLEMENTO_CEDENTE", "COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
    {"ENDERECO", "ENDERECO", "SacadoEnderecoLogradouro", tpString},
    {"SacadoEnderecoPais", "SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
    {"UF", "UF", "SacadoEnderecoUf", tpString},
    {"NOME_CLIENTE", "NOME_CLIENTE", "SacadoNome", tpString},
    {"SacadoTelefone", "SacadoTelefone", "SacadoTelefone", tpString},
    {"SacadoCelular", "SacadoCelular", "SacadoCelular", tpString},
    {"DATA_EMISSAO", "DATA_EMISSAO", "TituloDataEmissao", tpString},
    {"DATA_VENCIMENTO", "DATA_VENCIMENTO", "TituloDataVencimento", tpString},
    {"NUMERO_TITULO_BANCO", "NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
    {"NUMERO_TITULO", "NUMERO_TITULO", "TituloNumeroDocumento", tpString},
    {"VALOR", "VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "ACEITE_COBRANCA", "TituloAceite", tpString},
    {"TituloDocEspecie", "TituloDocEspecie", "TituloDocEspecie", tpString},
    {"", "", "TituloCodDesconto", tpString},
    {"DATA_DESCONTO", "DATA_DESCONTO", "TituloDataDesconto", tpString},
    {"DESCONTO", "DESCONTO", "TituloValorDescontoTaxa", tpString},
    {"", "", "TituloCodDesconto2", tpString},
    {"", "", "TituloDataDesconto2", tpString},
    {"", "", "TituloValorDescontoTaxa2", tpString},
    {"", "", "TituloCodigoJuros", tpString},
    {"", "", "TituloDataJuros", tpString},
    {"", "", "TituloValorJuros", tpString},
    {"TituloCodigoMulta", "TituloCodigoMulta", "TituloCodigoMulta", tpString},
    {"TituloDataMulta", "TituloDataMulta", "TituloDataMulta", tpString},
    {"MULTA", "MULTA", "TituloValorMultaTaxa", tpString},
    {"CODIGO_PROTESTO", "CODIGO_PROTESTO", "titulocodprotesto", tpString},
    {"DIAS_PROTESTO", "DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
    {"", "", "TituloCodBaixaDevolucao", tpString},
    {"", "", "TituloPrazoBaixa", tpString},
    {"", "", "TituloSacadorAvalista", tpString},
    {"", "", "TituloSacadorAvalistaEndereco", tpString},
    {"", "", "TituloSacadorAvalistaCidade", tpString},
    {"", "", "TituloSacadorAvalistaCEP", tpString},
    {"", "", "TituloSacadorAvalistaUF", tpString},
    {"", "", "TituloInscricaoSacadorAvalista", tpString},
    {"", "", "TituloEmissaoBoleto", tpString},
    {"", "", "TituloCategoria", tpString},
    {"", "", "TituloPostagemBoleto", tpString},
    {"", "", "TituloCodEmissaoBloqueto", tpString},
    {"", "", "TituloOutrosAcrescimos", tpString},
    {"", "", "TituloInformacoesAdicionais", tpString},
    {"", "", "TituloInstrucoes", tpString},
    {"", "", "TituloParcela", tpString},
    {"", "", "TituloVariacaoCarteira", tpString},
    {"", "", "TituloCodigoReferencia", tpString},
    {"", "", "TituloTipoCobranca", tpString},
    {"hibrido", "hibrido", "hibrido", tpBoolean},
};

// A single row, still built as a map of its own, so it is read through the same lookups as the
// larger ones.
constexpr Field tipoImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger},
};

// In the last three maps the key is the JSON name; values come from elsewhere at the time of use.
constexpr Field cedente[] = {
    {"CedenteRazaoSocial", "", "", tpString},
    {"CedenteNomeFantasia", "", "", tpString},
    {"CedenteCPFCNPJ", "", "", tpString},
    {"CedenteEnderecoLogradouro", "", "", tpString},
    {"CedenteEnderecoNumero", "", "", tpString},
    {"CedenteEnderecoComplemento", "", "", tpString},
    {"CedenteEnderecoBairro", "", "", tpString},
    {"CedenteEnderecoCEP", "", "", tpString},
    {"CedenteEnderecoCidadeIBGE", "", "", tpString},
    {"CedenteTelefone", "", "", tpString},
    {"CedenteEmail", "", "", tpString},
};

// Rows sit two to a line and are added left to right, then down: ContaCodigoBanco gets index 0,
// ContaAgencia 1 and ContaAgenciaDV 2. Moving a row changes the positions seen by code that walks
// the map by index.
constexpr Field conta[] = {
    {"ContaCodigoBanco", "", "", tpString},        {"ContaAgencia", "", "", tpString},
    {"ContaAgenciaDV", "", "", tpString},          {"ContaNumero", "", "", tpString},
    {"ContaNumeroDV", "", "", tpString},           {"ContaTipo", "", "", tpString},
    {"ContaCodigoBeneficiario", "", "", tpString}, {"ContaCodigoEmpresa", "", "", tpString},
    {"ContaValidacaoAtiva", "", "", tpBoolean},    {"ContaImpressaoAtualizada", "", "", tpBoolean},
};

// The kinds are mixed, so a new row needs its own choice: ConvenioNumeroRemessa is text, for
// example, while Conta is an integer.
constexpr Field convenio[] = {
    {"ConvenioNumero", "", "", tpString},
    {"ConvenioDescricao", "", "", tpString},
    {"ConvenioCarteira", "", "", tpString},
    {"ConvenioEspecie", "", "", tpString},
    {"ConvenioPadraoCNAB", "", "", tpString},
    {"ConvenioReiniciarDiariamente", "", "", tpBoolean},
    {"ConvenioNumeroRemessa", "", "", tpString},
    {"ConvenioUtilizaVan", "", "", tpBoolean},
    {"Conta", "", "", tpInteger},
    {"ConvenioDensidaDeRemessa", "", "", tpInteger},
    {"ConvenioApiId", "", "", tpString},
    {"ConvenioApiKey", "", "", tpString},
    {"ConvenioApiSecret", "", "", tpString},
    {"ConvenioEstacao", "", "", tpString},
    {"ConvenioNossoNumeroBanco", "", "", tpBoolean},
};

// The table is taken by reference to keep its length N, so adding a row needs no count changed
// elsewhere. The caller receives ownership of the map.
template <std::size_t N> TMapaDeDadosParaJSON* build(const Field (&fields)[N]) {
    // Held by a smart pointer while it fills, so an exception partway frees the map and the
    // entries added so far.
    auto map = std::make_unique<TMapaDeDadosParaJSON>();
    for (const Field& f : fields) {
        // The texts are copied into QStrings, so the entries don't point back into the table. They
        // are read as Latin-1, so a character beyond that set can't be written directly in a row.
        map->Add(QString::fromLatin1(f.key),
                 std::make_unique<TDeDadosParaJSON>(QString::fromLatin1(f.column),
                                                    QString::fromLatin1(f.api), f.kind));
    }
    // Gives up ownership to the raw global pointer; from here on only destroy() frees the map.
    return map.release();
}

// Takes the pointer by reference so that the global itself is cleared, not a copy of it. A null
// pointer passes through harmlessly, because deleting null does nothing.
void destroy(TMapaDeDadosParaJSON*& map) {
    TMapaDeDadosParaJSON* doomed = map;
    // Cleared before the delete, so the global never points to a map that is being destroyed.
    map = nullptr;
    delete doomed;
}

} // namespace

// If a build throws, the maps already built stay in place and the remaining pointers stay null, a
// state Finalization can clean up.
void UDeDadosParaJSON_Initialization() {
    // Without this, a second call would overwrite the pointers and leak the earlier maps.
    UDeDadosParaJSON_Finalization();
    MapaTitulo = build(titulo);
    MapaTipoImpressao = build(tipoImpressao);
    MapaCedente = build(cedente);
    MapaConta = build(conta);
    MapaConvenio = build(convenio);
}

// Can be called repeatedly or after a partial build, since each pointer is handled on its own. A
// map added to Initialization needs its line here too, or it leaks at unload and at each rebuild.
void UDeDadosParaJSON_Finalization() {
    destroy(MapaTitulo);
    destroy(MapaTipoImpressao);
    destroy(MapaCedente);
    destroy(MapaConta);
    destroy(MapaConvenio);
}

} // namespace norva::validation
