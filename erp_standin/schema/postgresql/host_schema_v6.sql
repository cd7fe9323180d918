-- Host ERP schema on PostgreSQL, version 6 (kept in step with the SQLite one): the postal-code
-- base learns the district, and a switch lets a typed postal code fill the address on the
-- delivery-location screen (off unless the company turns it on).
ALTER TABLE norva.config_norva ADD COLUMN preencher_endereco_cep NUMERIC(1) DEFAULT 0;
ALTER TABLE norva_fin.cep ADD COLUMN bairro VARCHAR(60);
