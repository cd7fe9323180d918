/*
 * Sorts a grid by a clicked column by rewriting its query's SQL and opening it again. The text is
 * cut into head, filter and old order, then joined with a new order clause whose marker comment
 * records the direction for the next click. Parameter values are carried across each change of
 * SQL, and a failed open brings the old statement back.
 */
#include "lookup/OrdenarGrid.h"

#include "lookup/WordSearchSql.h"

#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"

#include <QCoreApplication>

#include <optional>
#include <vector>

namespace norva::lookup {

namespace {

QString midClamped(const QString& text, qsizetype from, qsizetype length) {
    // QString::mid reads a length of -1 as "to the end", so lengths of zero or less must give an
    // empty text here.
    if (from < 0 || length <= 0 || from >= text.size())
        return {};
    return text.mid(from, length);
}

std::vector<platform::db::Param> keptParams(platform::db::Query& query) {
    std::vector<platform::db::Param> kept;
    for (int i = 0; i < query.paramCount(); ++i)
        kept.push_back(query.param(i));
    return kept;
}

// Values return by name, as the new statement may hold fewer parameters. Unbound ones are skipped.
void giveBack(platform::db::Query& query, const std::vector<platform::db::Param>& kept) {
    for (const platform::db::Param& p : kept)
        if (platform::db::Param* now = query.findParam(p.name()); now && p.isBound())
            *now = p;
}

} // namespace

void OrdenarGrid(platform::dbctrls::DBGrid& grid, int column) {
    platform::db::Query* query = grid.dataSet();
    if (!query || column < 0 || column >= grid.columnCount())
        return;
    // Held in an optional so the wait cursor can be ended before the error message appears.
    std::optional<platform::ui::WaitCursor> wait(std::in_place);
    const QStringList original = query->sql();
    QString t;
    for (const QString& line : original)
        t += line + QLatin1String("\r\n");
    const std::vector<platform::db::Param> kept = keptParams(*query);

    // Letters A to Z only, so the positions found are positions in t.
    const QString lower = WordSearchSql::asciiLower(t);
    const qsizetype w = lower.indexOf(QLatin1String("where"));
    const qsizetype o = lower.indexOf(QLatin1String("order by"));
    const qsizetype end = t.size() - 2; // before the final line break
    QString head = t;
    QString filter;
    QString oldOrder;
    if (w >= 0 && o < 0) {
        // The 6 skips "where" and the character after it. In "select a from t where x = 1" w is
        // 16, so the filter starts at 22 and is "x = 1". For "order by" the skip is 9.
        filter = midClamped(t, w + 6, end - (w + 6));
        head = t.left(w);
    } else if (w < 0 && o >= 0) {
        oldOrder = midClamped(t, o + 9, end - (o + 9));
        head = t.left(o);
    } else if (w >= 0 && o >= 0) {
        filter = midClamped(t, w + 6, o - (w + 6));
        oldOrder = midClamped(t, o + 9, end - (o + 9));
        head = t.left(w);
    }

    QString statement = head;
    if (!filter.trimmed().isEmpty())
        statement += QStringLiteral(" where ") + filter.trimmed();
    const QString q = WordSearchSql::quotedIdentifier(grid.column(column).fieldName);
    const QString asc = QStringLiteral(" ASC /* ORDER ASC */");
    const QString desc = QStringLiteral(" DESC /* ORDER DESC */");
    // A statement already ordered by the bare column shows it ascending: the click turns it.
    const bool ascendingNow =
        t.contains(QStringLiteral(" order by ") + q + asc) || oldOrder.trimmed() == q;
    statement += QStringLiteral(" order by ") + q + (ascendingNow ? desc : asc);

    query->setSql({statement});
    giveBack(*query, kept);
    try {
        query->close();
        query->open();
    } catch (...) {
        // The original SQL and its parameter values are put back and reopened, so the grid shows
        // its former rows.
        wait.reset();
        platform::ui::Messages::error(
            QCoreApplication::translate("OrdenarGrid", "Erro no filtro!"));
        query->setSql(original);
        giveBack(*query, kept);
        query->close();
        query->open();
        platform::ui::silentAbort();
    }
}

} // namespace norva::lookup
