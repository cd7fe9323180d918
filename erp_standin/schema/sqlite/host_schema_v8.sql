-- Host ERP schema on SQLite, version 8 (kept in step with the PostgreSQL one).
--
-- An INSERT OR REPLACE (or REPLACE) naming an existing ID_HISTORICO deletes that row to make
-- room, and SQLite fires no delete trigger for it (unless recursive triggers are on): the old
-- row went unrecorded and unrefused. An insert that would meet an existing history row is refused
-- before the conflict is resolved. The host's own triggers never name ID_HISTORICO.
CREATE TRIGGER "NORVA_HIST.LOCAL_ENTREGA_SEM_SUBSTITUICAO"
BEFORE INSERT ON "NORVA_HIST.LOCAL_ENTREGA"
WHEN EXISTS (SELECT 1 FROM "NORVA_HIST.LOCAL_ENTREGA" WHERE ID_HISTORICO = NEW.ID_HISTORICO)
BEGIN SELECT RAISE(ABORT, 'ORA-20701: o histórico não pode ser alterado'); END;

