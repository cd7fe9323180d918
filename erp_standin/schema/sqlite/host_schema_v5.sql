-- Host ERP schema on SQLite, version 5.
-- The session hand-over rows and the accounting inconsistencies belong to the connection that
-- wrote them, as a server's temporary tables keep them: every connection gets its own TEMP tables
-- of these names when the host's functions are registered on it, and those hide the shared ones.
-- The shared tables go, so a connection without its own tables fails instead of reading or
-- emptying another workstation's rows.
DROP TABLE main."NORVA.NORVA_SESSION";
DROP TABLE main."NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO";
DROP TABLE main."NORVA_FIS.INCONSISTENCIA_PENDENTE";
