-- Host ERP schema on PostgreSQL, version 3: user messages for the failures of the server's
-- storage (a full disk, a database or transaction that accepts no writes, a failing disk), as
-- the SQLite schema has them for its file.
INSERT INTO norva.mensagem_erro (ordem, trecho, mensagem) VALUES
    (80, 'No space left on device',
         'Não há espaço no disco do banco de dados. Nada foi gravado: libere espaço e grave '
         || 'novamente; os dados digitados continuam na tela.'),
    (90, 'in a read-only transaction',
         'O banco de dados não aceita gravações. Nada foi gravado; os dados digitados '
         || 'continuam na tela.'),
    (100, 'could not write to file',
         'Erro de gravação no disco do banco de dados. Nada foi gravado; os dados digitados '
         || 'continuam na tela.');
