#pragma once

#include "lookup/pgStyle.h"

#include <QString>
#include <QVariant>

namespace norva::lookup {

// What a caller gives the report-parameter pick list before each Open. The values below are the
// ones the dialog resets to after every use.
struct TParametrosPesquisa {
    // The caller's SELECT; in multi-select mode its first column is SEL (0 or 1), and an
    // active-flag column, when there is one, comes last.
    QString Sql;
    // Multi-select: 0-based position, in the full select list, of the column returned per row.
    QVariant ResultField = 1;
    // 1-based position in the column box (which lists neither SEL nor the active flag).
    QVariant DefaultField = 2;
    // 1-based position in the fifth-generation operator order ("Iniciado" first).
    QVariant DefaultOperator = 3;
    // Upper-case name of the active-flag column (1 active, 0 inactive); empty: detect ATIVO.
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

} // namespace norva::lookup
