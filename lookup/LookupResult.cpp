/*
 * Reads a pick list's result from the current row, checking the column position before the row.
 */
#include "lookup/LookupResult.h"

#include "platform/dataset/Query.h"

#include <stdexcept>

namespace norva::lookup {

QVariant LookupResult::columnValue(platform::db::Query& query, int resultField) {
    const int columns = query.fieldCount();
    // With three columns, 1 to 3 are valid and 3 reads field index 2; 0 or 4 throws, even on an
    // empty list.
    if (resultField < 1 || resultField > columns) {
        // The caller's mistake, not the user's: the list closes so nothing stays locked.
        query.close();
        throw std::out_of_range(QStringLiteral("Pesquisa: a coluna de resultado %1 não existe na "
                                               "lista de colunas da pesquisa (%2 colunas).")
                                    .arg(resultField)
                                    .arg(columns)
                                    .toStdString());
    }
    // No row and a null value look alike to the caller: both give an invalid QVariant.
    if (query.isEmpty())
        return {};
    const QVariant value = query.fieldValue(resultField - 1);
    return value.isNull() ? QVariant() : value;
}

} // namespace norva::lookup
