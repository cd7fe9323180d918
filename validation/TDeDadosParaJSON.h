#pragma once

#include "validation/TJSONTipoCampo.h"

#include <QString>

namespace norva::validation {

// One field of a bank-slip JSON document: the dataset column that feeds it (empty when none
// does), its name in the JSON (empty where the map's key already is that name) and the kind of
// value.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void SetNomeColunaDataSet(const QString& Value) { FNomeColunaDataSet = Value; }

    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    void SetNomeColunaAPI(const QString& Value) { FNomeColunaAPI = Value; }

    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetTipoDoCampoJSON(TJSONTipoCampo Value) { FTipoDoCampoJSON = Value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

} // namespace norva::validation
