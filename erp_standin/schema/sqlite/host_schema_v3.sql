-- Host ERP schema on SQLite, version 3: user messages for the failures of the storage under the
-- database file (full disk, a file that may not be written or that was removed, a failing disk),
-- so the error dialog tells the user what happened and that nothing was saved, instead of the
-- engine's English text.
INSERT INTO "NORVA.MENSAGEM_ERRO" (ORDEM, TRECHO, MENSAGEM) VALUES
    (80, 'database or disk is full',
         'Não há espaço no disco do banco de dados. Nada foi gravado: libere espaço e grave '
         || 'novamente; os dados digitados continuam na tela.'),
    (90, 'attempt to write a readonly database',
         'O banco de dados não aceita gravações: o arquivo está protegido contra gravação ou '
         || 'foi movido ou removido. Nada foi gravado; os dados digitados continuam na tela.'),
    (100, 'disk I/O error',
         'Erro de leitura ou gravação no disco do banco de dados (disco cheio, com falha ou '
         || 'arquivo removido). Nada foi gravado; os dados digitados continuam na tela.'),
    (110, 'unable to open database file',
         'Não foi possível abrir o arquivo do banco de dados: verifique se ele existe e se o '
         || 'disco está acessível. Nada foi gravado.'),
    (120, 'database disk image is malformed',
         'O arquivo do banco de dados está danificado. Nada foi gravado; chame o suporte.');
