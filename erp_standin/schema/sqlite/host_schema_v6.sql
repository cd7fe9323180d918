-- Host ERP schema on SQLite, version 6 (kept in step with the PostgreSQL one): the postal-code
-- base learns the district, and a switch lets a typed postal code fill the address on the
-- delivery-location screen (off unless the company turns it on).
ALTER TABLE "NORVA.CONFIG_NORVA" ADD COLUMN PREENCHER_ENDERECO_CEP NUMBER(1) DEFAULT 0;
ALTER TABLE "NORVA_FIN.CEP" ADD COLUMN BAIRRO VARCHAR2(60);
