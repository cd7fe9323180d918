-- Host ERP schema on SQLite, version 4 (kept in step with the PostgreSQL one). Nothing to store:
-- the server's meaning of operators and built-ins (ORA_CONCAT, ORA_DIV, ORA_ADD, ORA_SUB, ORA_AS,
-- ORA_LENGTH, ORA_INSTR, ORA_ROUND, ORA_TRUNC) is given by functions the engine layer registers on
-- every SQLite connection it opens or adopts.
SELECT 1;
