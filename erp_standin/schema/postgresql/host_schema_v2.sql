-- Host ERP schema on PostgreSQL, version 2 (kept in step with the SQLite one).
-- A city's CODIGO (what screens show and store) and its ID_CIDADE (the key postal codes use) are
-- one and the same code: screens store CODIGO and look states up by ID_CIDADE. Databases seeded
-- before numbered CODIGO apart; their locations move to the city's ID_CIDADE.
UPDATE norva_mat.local_entrega le
   SET codigo_cidade = c.id_cidade
  FROM norva_fin.cidade c
 WHERE c.codigo = le.codigo_cidade
   AND c.codigo <> c.id_cidade;
-- Through negative codes, so no row meets another's old code on the way (CODIGO is unique).
UPDATE norva_fin.cidade SET codigo = -id_cidade WHERE codigo <> id_cidade;
UPDATE norva_fin.cidade SET codigo = -codigo WHERE codigo < 0;
