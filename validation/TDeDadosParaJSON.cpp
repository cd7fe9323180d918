/*
 * Stores one field description by moving both names and copying the kind, with no check on any of
 * them.
 */
#include "validation/TDeDadosParaJSON.h"

namespace norva::validation {

TDeDadosParaJSON::TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(std::move(ANomeColunaDataSet))
    , FNomeColunaAPI(std::move(ANomeColunaAPI))
    , FTipoDoCampoJSON(ATipoDoCampoJSon) {}

} // namespace norva::validation
