/*
 * Moves a query's current row between browse, edit and insert, and sends finished changes on.
 * edit() and insert() open a row, setFieldValue() writes straight into the row buffer, and post()
 * or cancel() ends the edit. Because the buffer already holds the new values, m_saved is what
 * cancel() restores and what post() hands over as the original. Posts and deletions go to the
 * cache when it is enabled, otherwise to the database at once. Handlers and row notifications run
 * in between and may call back in.
 */
#include "platform/dataset/DataSetEditor.h"

#include "platform/dataset/CachedUpdates.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/RowSet.h"
#include "platform/sql/SqlError.h"

#include <algorithm>

namespace norva::platform::db {

void DataSetEditor::reset(int fieldCount) {
    m_state = DataSetState::Browse;
    m_blobModified = QVector<bool>(fieldCount, false);
    clearEdit();
}

void DataSetEditor::clearEdit() {
    m_modified = false;
    m_saved.clear();
    m_blobModified.fill(false);
}

void DataSetEditor::setState(DataSetState s) {
    if (m_state == s)
        return;
    m_state = s;
    m_rows.notifyState();
}

void DataSetEditor::requireEditable() const {
    m_q.requireActive();
    if (!m_q.canModify())
        throw SqlError(
            QStringLiteral("Não é possível modificar um conjunto de dados somente leitura."));
}

void DataSetEditor::requireEditing() const {
    m_q.requireActive();
    if (!editing())
        throw SqlError(
            QStringLiteral("O conjunto de dados não está em modo de edição ou inclusão."));
}

void DataSetEditor::edit() {
    requireEditable();
    if (editing())
        return;
    // With no row to edit, an edit becomes an insertion.
    if (m_rows.isEmpty() || m_rows.current() < 0) {
        insert();
        return;
    }
    clearEdit();
    m_saved = m_rows.row(m_rows.current());
    setState(DataSetState::Edit);
}

void DataSetEditor::insert() {
    requireEditable();
    checkBrowseMode();
    // Read after checkBrowseMode(), which may have posted or removed a row and moved the current
    // one. The new row takes the current row's index; in an empty set, -1 becomes 0.
    const int at = std::max(m_rows.current(), 0);
    m_rows.insertRow(at, Row(m_q.fieldCount()));
    m_rows.placeAt(at);
    clearEdit();
    setState(DataSetState::Insert);
    m_rows.notifyCurrent();
    // The state is already Insert, so the handler can assign fields. Such an assignment sets
    // m_modified, and checkBrowseMode() will then post the row instead of dropping it.
    if (const Query::Handler afterInsert = m_q.afterInsertHandler())
        afterInsert(m_q);
}

void DataSetEditor::post() {
    if (!m_q.active() || !editing())
        return;
    m_q.updateRecord();
    if (const Query::Handler beforePost = m_q.beforePostHandler())
        beforePost(m_q);
    const int row = m_rows.current();
    const bool inserted = m_state == DataSetState::Insert;
    if (m_updates.enabled()) {
        m_updates.cache().recordPost(row, inserted, inserted ? Row() : m_saved);
    } else {
        const Row original = inserted ? Row(m_q.fieldCount()) : m_saved;
        // If this throws, the lines below do not run: the state, m_saved and the typed values
        // stay, and the user can correct the row or cancel.
        m_updates.applyOne(inserted ? UpdateKind::Insert : UpdateKind::Modify, m_rows.row(row),
                           original);
    }
    clearEdit();
    setState(DataSetState::Browse);
    m_rows.notifyRow(row);
    if (const Query::Handler afterPost = m_q.afterPostHandler())
        afterPost(m_q);
}

void DataSetEditor::cancel() {
    if (!m_q.active() || !editing())
        return;
    const int row = m_rows.current();
    const bool inserted = m_state == DataSetState::Insert;
    // Copied because clearEdit() empties m_saved.
    const Row saved = m_saved;
    // Out of the edit before the buffer changes: a control that follows the change (a grid
    // moving its current row off a removed one) must find no edit left to finish, or it would
    // cancel again and drop the rows after the new one.
    m_state = DataSetState::Browse;
    clearEdit();
    if (inserted) {
        m_rows.removeRow(row);
        m_rows.placeAfterRemoval(row);
    } else {
        m_rows.setRow(row, saved);
        m_rows.notifyRow(row);
    }
    m_rows.notifyState();
    m_rows.notifyCurrent();
}

void DataSetEditor::deleteRecord() {
    requireEditable();
    if (m_state == DataSetState::Insert) {
        // A row still being inserted was never stored, so dropping it from the buffer is the whole
        // deletion.
        cancel();
        return;
    }
    // Ends an edit under way and puts its saved values back, so the deletion works with the row as
    // it was before that edit.
    cancel();
    const int at = m_rows.current();
    if (at < 0 || at >= m_rows.size())
        throw SqlError(QStringLiteral("Não há registro para excluir."));
    if (const Query::Handler beforeDelete = m_q.beforeDeleteHandler())
        beforeDelete(m_q);
    // The change is recorded or sent while the row is still in the buffer; if the database refuses
    // it, the row stays visible.
    const Row values = m_rows.row(at);
    if (m_updates.enabled())
        m_updates.cache().recordDelete(at, values);
    else
        m_updates.applyOne(UpdateKind::Delete, values, values);
    m_rows.removeRow(at);
    m_rows.placeAfterRemoval(at);
    m_rows.notifyCurrent();
}

void DataSetEditor::checkBrowseMode() {
    if (!m_q.active() || !editing())
        return;
    m_q.updateRecord();
    // Read after updateRecord(), so that values assigned during that call count. An untouched new
    // row is removed and an untouched edit is simply left.
    if (m_modified)
        post();
    else
        cancel();
}

void DataSetEditor::setFieldValue(int index, const QVariant& value) {
    requireEditing();
    Field& f = m_q.field(index);
    // Converted before anything is stored, so a value that coerce() rejects by throwing leaves the
    // row and the flags as they were.
    const QVariant v = f.coerce(value);
    m_rows.setValue(m_rows.current(), index, v);
    m_modified = true;
    if (f.isBlob() && index < m_blobModified.size())
        m_blobModified[index] = true;
    m_rows.notifyField(index);
    m_rows.notifyRow(m_rows.current());
}

QVariant DataSetEditor::fieldOldValue(int index) const {
    const int row = m_rows.current();
    if (!m_q.active() || row < 0 || row >= m_rows.size())
        return {};
    if (m_state == DataSetState::Insert)
        return {};
    // The cache comes before m_saved: for a value read as 10, posted to the cache as 20 and now
    // being edited to 30, the old value is 10, not 20.
    if (const RecordCache::Entry* e = m_updates.cache().find(row))
        return e->kind == UpdateKind::Insert ? QVariant() : e->original.value(index);
    if (m_state == DataSetState::Edit)
        return m_saved.value(index);
    return m_rows.value(row, index);
}

} // namespace norva::platform::db
