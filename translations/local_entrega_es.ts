<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_419" sourcelanguage="pt_BR">
<context>
    <name>ExportCommand</name>
    <message>
        <source>%1 linha(s) exportada(s) para &quot;%2&quot;.</source>
        <translation>%1 fila(s) exportada(s) a &quot;%2&quot;.</translation>
    </message>
</context>
<context>
    <name>ExportFileDialog</name>
    <message>
        <source>O arquivo &quot;%1&quot; já existe. Deseja substituí-lo?</source>
        <translation>El archivo &quot;%1&quot; ya existe. ¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>Pasta de trabalho do Excel (*.xlsx)</source>
        <translation>Libro de Excel (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV separado por ponto e vírgula (*.csv)</source>
        <translation>CSV separado por punto y coma (*.csv)</translation>
    </message>
    <message>
        <source>Exportar lista</source>
        <translation>Exportar lista</translation>
    </message>
    <message>
        <source>Pasta:</source>
        <translation>Carpeta:</translation>
    </message>
    <message>
        <source>Nome do arquivo:</source>
        <translation>Nombre del archivo:</translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation>Tipo:</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>ImpressaoRelatorio</name>
    <message>
        <source>Salvar relatório em PDF</source>
        <translation>Guardar informe en PDF</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Não há dados para imprimir.</source>
        <translation>No hay datos para imprimir.</translation>
    </message>
    <message>
        <source>Nenhuma impressora está instalada neste computador.
Deseja salvar o relatório em um arquivo PDF?</source>
        <translation>No hay ninguna impresora instalada en esta computadora.
¿Desea guardar el informe en un archivo PDF?</translation>
    </message>
    <message>
        <source>Relatório salvo em &quot;%1&quot;.</source>
        <translation>Informe guardado en &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>ModuleLifecycle</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la de esta computadora.</translation>
    </message>
</context>
<context>
    <name>OrdenarGrid</name>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
</context>
<context>
    <name>norva::delivery::TF_Local_Entrega</name>
    <message>
        <source>A tela de detalhes do local de entrega não pôde ser criada. Feche a lista e abra-a novamente; se o problema continuar, chame o suporte.</source>
        <translation>No fue posible crear la pantalla de detalles del local de entrega. Cierre la lista y ábrala de nuevo; si el problema continúa, llame al soporte.</translation>
    </message>
    <message>
        <source>O arquivo está vazio: não há o que importar.</source>
        <translation>El archivo está vacío: no hay qué importar.</translation>
    </message>
    <message>
        <source>Conferindo as linhas do arquivo...</source>
        <translation>Verificando las líneas del archivo...</translation>
    </message>
    <message>
        <source>O arquivo não tem linhas para importar.</source>
        <translation>El archivo no tiene líneas para importar.</translation>
    </message>
    <message>
        <source>%1 linha(s) lida(s): %2 boa(s), %3 recusada(s). Corrija o arquivo e importe outra vez, ou importe só as linhas boas.</source>
        <translation>%1 línea(s) leída(s): %2 correcta(s), %3 rechazada(s). Corrija el archivo e impórtelo otra vez, o importe solo las líneas correctas.</translation>
    </message>
    <message>
        <source>Importando os locais de entrega...</source>
        <translation>Importando los locales de entrega...</translation>
    </message>
    <message>
        <source>Importação cancelada: nada foi gravado.</source>
        <translation>Importación cancelada: no se grabó nada.</translation>
    </message>
    <message>
        <source>O arquivo ou o cadastro mudou durante a importação. Nada foi gravado.</source>
        <translation>El archivo o el registro cambió durante la importación. No se grabó nada.</translation>
    </message>
    <message>
        <source>%1 local(is) de entrega importado(s).</source>
        <translation>%1 local(es) de entrega importado(s).</translation>
    </message>
    <message>
        <source>Locais de Entrega</source>
        <translation>Lugares de Entrega</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Lugar</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>Ciudad</translation>
    </message>
    <message>
        <source>Cep</source>
        <translation>C. postal</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predet.</translation>
    </message>
    <message>
        <source>Local %1, é o Default.</source>
        <translation>El lugar %1 es el predeterminado.</translation>
    </message>
    <message>
        <source>Deseja alterar ?</source>
        <translation>¿Desea cambiarlo?</translation>
    </message>
    <message>
        <source>UF da Cidade [%1] Diferente da UF do CEP [%2] ! Favor Verificar. </source>
        <translation>¡Estado de la ciudad [%1] diferente del estado del código postal [%2]! Por favor, verifique. </translation>
    </message>
    <message>
        <source>Histórico dos excluídos...</source>
        <translation>Historial de los eliminados...</translation>
    </message>
</context>
<context>
    <name>norva::delivery::TF_Local_Entrega_Detalhe</name>
    <message>
        <source>Detalhes do Local de Entrega</source>
        <translation>Detalles del Lugar de Entrega</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Lugar</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Bairro</source>
        <translation>Barrio</translation>
    </message>
    <message>
        <source>CEP</source>
        <translation>Código postal</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>Ciudad</translation>
    </message>
    <message>
        <source>Pesquisa a cidade (F3)</source>
        <translation>Busca la ciudad (F3)</translation>
    </message>
    <message>
        <source>CNPJ</source>
        <translation>CNPJ</translation>
    </message>
    <message>
        <source>Inscrição Estadual</source>
        <translation>Inscripción estatal</translation>
    </message>
    <message>
        <source>Pesquisa o CEP pela cidade</source>
        <translation>Busca el código postal por la ciudad</translation>
    </message>
    <message>
        <source>CNPJ Inválido !</source>
        <translation>¡CNPJ no válido!</translation>
    </message>
    <message>
        <source>&amp;Histórico</source>
        <translation>&amp;Historial</translation>
    </message>
    <message>
        <source>Quem alterou o local, quando, e o que era antes</source>
        <translation>Quién modificó el lugar, cuándo y qué era antes</translation>
    </message>
</context>
<context>
    <name>norva::delivery::TF_Local_Entrega_Historico</name>
    <message>
        <source>Sim</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
    <message>
        <source>(vazio)</source>
        <translation>(vacío)</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Lugar</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Bairro</source>
        <translation>Barrio</translation>
    </message>
    <message>
        <source>CEP</source>
        <translation>Código postal</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>Ciudad</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>CNPJ</source>
        <translation>CNPJ</translation>
    </message>
    <message>
        <source>Inscrição Estadual</source>
        <translation>Inscripción estatal</translation>
    </message>
    <message>
        <source>Inclusão</source>
        <translation>Inclusión</translation>
    </message>
    <message>
        <source>Alteração</source>
        <translation>Modificación</translation>
    </message>
    <message>
        <source>Exclusão</source>
        <translation>Eliminación</translation>
    </message>
    <message>
        <source>Histórico dos Locais de Entrega Excluídos</source>
        <translation>Historial de los Lugares de Entrega Eliminados</translation>
    </message>
    <message>
        <source>Histórico do Local de Entrega %1</source>
        <translation>Historial del Lugar de Entrega %1</translation>
    </message>
    <message>
        <source>Data/Hora</source>
        <translation>Fecha/Hora</translation>
    </message>
    <message>
        <source>Operação</source>
        <translation>Operación</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Estação</source>
        <translation>Estación</translation>
    </message>
    <message>
        <source>Conta do banco</source>
        <translation>Cuenta de la base</translation>
    </message>
</context>
<context>
    <name>norva::errors::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>norva::errors::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias Contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 a %2</translation>
    </message>
</context>
<context>
    <name>norva::framework::ExportProgressDialog</name>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Exportando as linhas da lista...</source>
        <translation>Exportando las filas de la lista...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Exportando as linhas da lista...
%1 linha(s) gravada(s).</source>
        <translation>Exportando las filas de la lista...
%1 fila(s) grabada(s).</translation>
    </message>
    <message>
        <source>Gravando o arquivo...</source>
        <translation>Grabando el archivo...</translation>
    </message>
</context>
<context>
    <name>norva::framework::RelatorioInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación de Inconsistencias de Contabilización</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_DetailGrid2</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Grava e insere um novo registro</source>
        <translation>Graba e inserta un nuevo registro</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Graba</translation>
    </message>
    <message>
        <source>Grava e fecha a tela</source>
        <translation>Graba y cierra la pantalla</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_EntryGrid2</name>
    <message>
        <source>I&amp;mporta</source>
        <translation>I&amp;mporta</translation>
    </message>
    <message>
        <source>Importa registros de uma planilha (CSV ou XLSX)</source>
        <translation>Importa registros de una planilla (CSV o XLSX)</translation>
    </message>
    <message>
        <source>Importar...</source>
        <translation>Importar...</translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Crea un nuevo registro</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Modifica el registro actual</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Borra el registro actual</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filtra los datos</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Imprime informe de verificación</translation>
    </message>
    <message>
        <source>E&amp;xporta</source>
        <translation>E&amp;xporta</translation>
    </message>
    <message>
        <source>Exporta os dados da lista</source>
        <translation>Exporta los datos de la lista</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
    <message>
        <source>Exportar...</source>
        <translation>Exportar...</translation>
    </message>
    <message>
        <source>Permissões</source>
        <translation>Permisos</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Visualiza</translation>
    </message>
    <message>
        <source>Esta tela não tem uma lista para filtrar.</source>
        <translation>Esta pantalla no tiene una lista para filtrar.</translation>
    </message>
    <message>
        <source>Esta coluna não pode ser ordenada: ela não mostra um campo da consulta.</source>
        <translation>Esta columna no se puede ordenar: no muestra un campo de la consulta.</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Listado </translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_FiltroGlobal</name>
    <message>
        <source>Valor igual a</source>
        <translation>Valor igual a</translation>
    </message>
    <message>
        <source>Diferente de</source>
        <translation>Diferente de</translation>
    </message>
    <message>
        <source>Menor que</source>
        <translation>Menor que</translation>
    </message>
    <message>
        <source>Maior que</source>
        <translation>Mayor que</translation>
    </message>
    <message>
        <source>Menor ou igual a</source>
        <translation>Menor o igual a</translation>
    </message>
    <message>
        <source>Maior ou igual a</source>
        <translation>Mayor o igual a</translation>
    </message>
    <message>
        <source>Data Inválida!
Estilo válido : DD/MM/AAAA</source>
        <translation>¡Fecha no válida!
Formato válido: DD/MM/AAAA</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Empieza por</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Valor Inicial</source>
        <translation>Valor Inicial</translation>
    </message>
    <message>
        <source>Valor Final</source>
        <translation>Valor Final</translation>
    </message>
    <message>
        <source>O critério deve ser uma única condição, sem &quot;;&quot; fora de textos entre aspas.</source>
        <translation>El criterio debe ser una única condición, sin &quot;;&quot; fuera de textos entre comillas.</translation>
    </message>
    <message>
        <source>Selecione um campo disponível!</source>
        <translation>¡Seleccione un campo disponible!</translation>
    </message>
    <message>
        <source>Erro no filtro!
Verifique se o CRITÉRIO DE SELEÇÃO não possui erros.
</source>
        <translation>¡Error en el filtro!
Verifique que el CRITERIO DE SELECCIÓN no tenga errores.
</translation>
    </message>
    <message>
        <source>Filtro</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Criterio de Selección</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Clasificación</translation>
    </message>
    <message>
        <source>Campos disponíveis</source>
        <translation>Campos disponibles</translation>
    </message>
    <message>
        <source>Operadores</source>
        <translation>Operadores</translation>
    </message>
    <message>
        <source>Igual</source>
        <translation>Igual</translation>
    </message>
    <message>
        <source>Diferente</source>
        <translation>Diferente</translation>
    </message>
    <message>
        <source>Menor</source>
        <translation>Menor</translation>
    </message>
    <message>
        <source>Maior</source>
        <translation>Mayor</translation>
    </message>
    <message>
        <source>Menor ou Igual</source>
        <translation>Menor o Igual</translation>
    </message>
    <message>
        <source>Maior ou Igual</source>
        <translation>Mayor o Igual</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>E</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>OU</source>
        <translation>O</translation>
    </message>
    <message>
        <source>Abre Parênteses</source>
        <translation>Abre Paréntesis</translation>
    </message>
    <message>
        <source>Fecha Parênteses</source>
        <translation>Cierra Paréntesis</translation>
    </message>
    <message>
        <source>Critério</source>
        <translation>Criterio</translation>
    </message>
    <message>
        <source>&amp;Limpar</source>
        <translation>&amp;Limpiar</translation>
    </message>
    <message>
        <source>&amp;Restaurar</source>
        <translation>&amp;Restaurar</translation>
    </message>
    <message>
        <source>Classificar por</source>
        <translation>Ordenar por</translation>
    </message>
    <message>
        <source>&amp;Adiciona &gt;&gt;</source>
        <translation>&amp;Añade &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; &amp;Remove</source>
        <translation>&lt;&lt; &amp;Quita</translation>
    </message>
    <message>
        <source>Decrescente</source>
        <translation>Descendente</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un Título&gt;</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_Relatorio_Default</name>
    <message>
        <source>Título do Relatório</source>
        <translation>Título del Informe</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Página:</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_Relatorio_Default5</name>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Título do Relatório</source>
        <translation>Título del Informe</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Página:</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
</context>
<context>
    <name>norva::lookup::LookupFrame</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
</context>
<context>
    <name>norva::lookup::TF_PesquisaGlobal</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de Búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Considera el contenido del campo para realizar la búsqueda</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Empieza por</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Considera el inicio del campo para realizar la búsqueda</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Considera el final del campo para realizar la búsqueda</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
</context>
<context>
    <name>norva::lookup::TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
</context>
<context>
    <name>norva::lookup::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir Selección</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>¡Indique una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot;!</translation>
    </message>
</context>
<context>
    <name>norva::lookup::WordSearchDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Empieza</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
</context>
<context>
    <name>norva::delivery::TF_Local_Entrega_Detalhe</name>
    <message>
        <source>CEP %1 não encontrado na base de CEPs.</source>
        <translation>Código postal %1 no encontrado en la base de códigos postales.</translation>
    </message>
    <message>
        <source>Substituir o endereço pelo do CEP %1?</source>
        <translation>¿Sustituir la dirección por la del código postal %1?</translation>
    </message>
    <message>
        <source>%1 do CEP cortado no fim de uma palavra para caber no campo.</source>
        <translation>%1 del código postal cortado al final de una palabra para caber en el campo.</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_FiltroGlobal</name>
    <message>
        <source>Número Inválido!
Exemplo válido : 1234,56</source>
        <translation>¡Número no válido!
Ejemplo válido: 1234,56</translation>
    </message>
</context>
<context>
    <name>ImportaLocalEntrega</name>
    <message>
        <source>Local</source>
        <translation>Lugar</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Bairro</source>
        <translation>Barrio</translation>
    </message>
    <message>
        <source>CEP</source>
        <translation>CEP</translation>
    </message>
    <message>
        <source>Código da cidade</source>
        <translation>Código de la ciudad</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>Ciudad</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>CNPJ</source>
        <translation>CNPJ</translation>
    </message>
    <message>
        <source>Inscrição Estadual</source>
        <translation>Inscripción estatal</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um código de cidade.</source>
        <translation>&quot;%1&quot; no es un código de ciudad.</translation>
    </message>
    <message>
        <source>Cidade %1 não cadastrada.</source>
        <translation>Ciudad %1 no registrada.</translation>
    </message>
    <message>
        <source>Cidade &quot;%1&quot; não cadastrada.</source>
        <translation>Ciudad &quot;%1&quot; no registrada.</translation>
    </message>
    <message>
        <source>Há mais de uma cidade &quot;%1&quot;: informe o código da cidade.</source>
        <translation>Hay más de una ciudad &quot;%1&quot;: informe el código de la ciudad.</translation>
    </message>
    <message>
        <source>Texto com mais de %1 caracteres.</source>
        <translation>Texto con más de %1 caracteres.</translation>
    </message>
    <message>
        <source>Campo obrigatório sem valor.</source>
        <translation>Campo obligatorio sin valor.</translation>
    </message>
    <message>
        <source>CEP &quot;%1&quot; fora do formato 00000-000.</source>
        <translation>CEP &quot;%1&quot; fuera del formato 00000-000.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é Sim nem Não.</source>
        <translation>&quot;%1&quot; no es Sí ni No.</translation>
    </message>
    <message>
        <source>%1 linhas do arquivo estão marcadas como Default; só um local pode ser o Default.</source>
        <translation>%1 líneas del archivo están marcadas como Predeterminado; solo un local puede serlo.</translation>
    </message>
    <message>
        <source>Outro local passou a ser o Default durante a importação (%1).</source>
        <translation>Otro local pasó a ser el Predeterminado durante la importación (%1).</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Caractere de controle no texto (código %1).</source>
        <translation>Carácter de control en el texto (código %1).</translation>
    </message>
</context>
<context>
    <name>norva::framework::ImportMappingDialog</name>
    <message>
        <source>Importar - colunas do arquivo</source>
        <translation>Importar - columnas del archivo</translation>
    </message>
    <message>
        <source>Arquivo: %1</source>
        <translation>Archivo: %1</translation>
    </message>
    <message>
        <source>Escolha a coluna do arquivo que vai para cada campo (as colunas foram ligadas aos campos pelos títulos):</source>
        <translation>Elija la columna del archivo que va a cada campo (las columnas se unieron a los campos por sus títulos):</translation>
    </message>
    <message>
        <source>(não importar)</source>
        <translation>(no importar)</translation>
    </message>
    <message>
        <source>(coluna %1)</source>
        <translation>(columna %1)</translation>
    </message>
    <message>
        <source>Primeiras linhas do arquivo, como serão importadas:</source>
        <translation>Primeras líneas del archivo, como se importarán:</translation>
    </message>
    <message>
        <source>&amp;Importar</source>
        <translation>&amp;Importar</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Escolha a coluna do campo &quot;%1&quot;: ele é obrigatório.</source>
        <translation>Elija la columna del campo &quot;%1&quot;: es obligatorio.</translation>
    </message>
    <message>
        <source>Formato: %1</source>
        <translation>Formato: %1</translation>
    </message>
</context>
<context>
    <name>norva::framework::ImportRefusalDialog</name>
    <message>
        <source>Importar - linhas recusadas</source>
        <translation>Importar - líneas rechazadas</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>&amp;Importar as %1 linha(s) boa(s)</source>
        <translation>&amp;Importar las %1 línea(s) correcta(s)</translation>
    </message>
    <message>
        <source>E&amp;xportar...</source>
        <translation>E&amp;xportar...</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <source>Linhas recusadas</source>
        <translation>Líneas rechazadas</translation>
    </message>
    <message>
        <source>Listadas as primeiras %1 recusas; há mais %2, que não estão na lista.</source>
        <translation>Se listan las primeras %1 recusas; hay %2 más, que no están en la lista.</translation>
    </message>
    <message>
        <source>(coluna %1)</source>
        <translation>(columna %1)</translation>
    </message>
    <message>
        <source>(motivo não listado)</source>
        <translation>(motivo no listado)</translation>
    </message>
</context>
<context>
    <name>norva::framework::ImportProgressDialog</name>
    <message>
        <source>Importar</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>%1 linha(s) lida(s).</source>
        <translation>%1 línea(s) leída(s).</translation>
    </message>
</context>
<context>
    <name>ImportFileDialog</name>
    <message>
        <source>Planilhas (*.xlsx *.csv);;Pasta de trabalho do Excel (*.xlsx);;CSV (*.csv);;Todos os arquivos (*)</source>
        <translation>Planillas (*.xlsx *.csv);;Libro de Excel (*.xlsx);;CSV (*.csv);;Todos los archivos (*)</translation>
    </message>
    <message>
        <source>Importar</source>
        <translation>Importar</translation>
    </message>
</context>
<context>
    <name>norva::framework::CsvImportReader</name>
    <message>
        <source>CSV em %1, valores separados por %2</source>
        <translation>CSV en %1, valores separados por %2</translation>
    </message>
    <message>
        <source>tabulação</source>
        <translation>tabulación</translation>
    </message>
</context>
<context>
    <name>norva::framework::XlsxImportReader</name>
    <message>
        <source>pasta de trabalho do Excel (.xlsx), primeira planilha</source>
        <translation>libro de Excel (.xlsx), primera hoja</translation>
    </message>
</context>
</TS>
