#include "platform/dataset/DataSetEditor.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/sql/SqlError.h"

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
    if (!m_q.quiet())
        Q_EMIT m_q.stateChanged();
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
    if (m_q.m_buffer.isEmpty() || m_q.m_current < 0) {
        insert();
        return;
    }
    clearEdit();
    m_saved = m_q.m_buffer.row(m_q.m_current);
    setState(DataSetState::Edit);
}

void DataSetEditor::insert() {
    requireEditable();
    checkBrowseMode();
    const int at = m_q.m_current < 0 ? 0 : m_q.m_current;
    m_q.insertRow(at, Row(m_q.fieldCount()));
    m_q.m_current = at;
    m_q.m_bof = m_q.m_eof = false;
    clearEdit();
    setState(DataSetState::Insert);
    m_q.notifyCurrent();
    if (m_q.m_afterInsert)
        m_q.m_afterInsert(m_q);
}

void DataSetEditor::post() {
    if (!m_q.m_active || !editing())
        return;
    m_q.updateRecord();
    if (m_q.m_beforePost)
        m_q.m_beforePost(m_q);
    const int row = m_q.m_current;
    const bool inserted = m_state == DataSetState::Insert;
    CachedUpdates& updates = m_q.m_updates;
    if (updates.enabled()) {
        updates.cache().recordPost(row, inserted, inserted ? Row() : m_saved);
    } else {
        const Row original = inserted ? Row(m_q.fieldCount()) : m_saved;
        updates.applyOne(inserted ? UpdateKind::Insert : UpdateKind::Modify, m_q.m_buffer.row(row),
                         original);
    }
    clearEdit();
    setState(DataSetState::Browse);
    if (!m_q.quiet())
        Q_EMIT m_q.rowChanged(row);
    if (m_q.m_afterPost)
        m_q.m_afterPost(m_q);
}

void DataSetEditor::cancel() {
    if (!m_q.m_active || !editing())
        return;
    const int row = m_q.m_current;
    const bool inserted = m_state == DataSetState::Insert;
    const Row saved = m_saved;
    // Out of the edit before the buffer changes: a control that follows the change (a grid
    // moving its current row off a removed one) must find no edit left to finish, or it would
    // cancel again and drop the rows after the new one.
    m_state = DataSetState::Browse;
    clearEdit();
    if (inserted) {
        m_q.removeRow(row, true);
        m_q.placeAfterRemoval(row);
    } else {
        m_q.m_buffer.setRow(row, saved);
        if (!m_q.quiet())
            Q_EMIT m_q.rowChanged(row);
    }
    if (!m_q.quiet())
        Q_EMIT m_q.stateChanged();
    m_q.notifyCurrent();
}

void DataSetEditor::deleteRecord() {
    requireEditable();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    cancel();
    const int at = m_q.m_current;
    if (at < 0 || at >= m_q.m_buffer.size())
        throw SqlError(QStringLiteral("Não há registro para excluir."));
    if (m_q.m_beforeDelete)
        m_q.m_beforeDelete(m_q);
    const Row values = m_q.m_buffer.row(at);
    CachedUpdates& updates = m_q.m_updates;
    if (updates.enabled()) {
        updates.cache().recordDelete(at, values);
        m_q.removeRow(at, false);
    } else {
        updates.applyOne(UpdateKind::Delete, values, values);
        m_q.removeRow(at, true);
    }
    m_q.placeAfterRemoval(at);
    m_q.notifyCurrent();
}

void DataSetEditor::checkBrowseMode() {
    if (!m_q.m_active || !editing())
        return;
    m_q.updateRecord();
    if (m_modified)
        post();
    else
        cancel();
}

void DataSetEditor::setFieldValue(int index, const QVariant& value) {
    requireEditing();
    Field& f = m_q.field(index);
    const QVariant v = f.coerce(value);
    m_q.m_buffer.setValue(m_q.m_current, index, v);
    m_modified = true;
    if (f.isBlob() && index < m_blobModified.size())
        m_blobModified[index] = true;
    if (!m_q.quiet()) {
        Q_EMIT m_q.fieldChanged(index);
        Q_EMIT m_q.rowChanged(m_q.m_current);
    }
}

QVariant DataSetEditor::fieldOldValue(int index) const {
    const int row = m_q.m_current;
    if (!m_q.m_active || row < 0 || row >= m_q.m_buffer.size())
        return {};
    if (m_state == DataSetState::Insert)
        return {};
    if (const RecordCache::Entry* e = m_q.m_updates.cache().find(row))
        return e->kind == UpdateKind::Insert ? QVariant() : e->original.value(index);
    if (m_state == DataSetState::Edit)
        return m_saved.value(index);
    return m_q.m_buffer.value(row, index);
}

} // namespace norva::platform::db
