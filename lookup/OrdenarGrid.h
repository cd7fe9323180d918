#pragma once

namespace norva::platform::dbctrls {
class DBGrid;
}

namespace norva::lookup {

// Orders the grid's query by the clicked column: the statement is split on its first "where" and
// "order by", rebuilt with " order by" and the column, ascending on the first click and toggled
// on each further click. A statement the database rejects is put back (after "Erro no filtro!")
// and the operation ends silently.
void OrdenarGrid(platform::dbctrls::DBGrid& grid, int column);

} // namespace norva::lookup
