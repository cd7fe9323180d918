-- Host ERP schema on SQLite, version 2.
-- A city's CODIGO (what screens show and store) and its ID_CIDADE (the key postal codes use) are
-- one and the same code from now on: screens store CODIGO and look states up by ID_CIDADE.
-- Databases seeded before numbered CODIGO apart; their locations move to the city's ID_CIDADE.
UPDATE "NORVA_MAT.LOCAL_ENTREGA"
   SET CODIGO_CIDADE = (SELECT C.ID_CIDADE FROM "NORVA_FIN.CIDADE" C
                         WHERE C.CODIGO = "NORVA_MAT.LOCAL_ENTREGA".CODIGO_CIDADE)
 WHERE CODIGO_CIDADE IN (SELECT CODIGO FROM "NORVA_FIN.CIDADE" WHERE CODIGO <> ID_CIDADE);
-- Through negative codes, so no row meets another's old code on the way (CODIGO is unique).
UPDATE "NORVA_FIN.CIDADE" SET CODIGO = -ID_CIDADE WHERE CODIGO <> ID_CIDADE;
UPDATE "NORVA_FIN.CIDADE" SET CODIGO = -CODIGO WHERE CODIGO < 0;
