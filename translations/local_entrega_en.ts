<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>ExportCommand</name>
    <message>
        <source>%1 linha(s) exportada(s) para &quot;%2&quot;.</source>
        <translation>%1 row(s) exported to &quot;%2&quot;.</translation>
    </message>
</context>
<context>
    <name>ExportFileDialog</name>
    <message>
        <source>O arquivo &quot;%1&quot; já existe. Deseja substituí-lo?</source>
        <translation>The file &quot;%1&quot; already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>Pasta de trabalho do Excel (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV separado por ponto e vírgula (*.csv)</source>
        <translation>Semicolon-separated CSV (*.csv)</translation>
    </message>
    <message>
        <source>Exportar lista</source>
        <translation>Export list</translation>
    </message>
    <message>
        <source>Pasta:</source>
        <translation>Folder:</translation>
    </message>
    <message>
        <source>Nome do arquivo:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Tipo:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ImpressaoRelatorio</name>
    <message>
        <source>Salvar relatório em PDF</source>
        <translation>Save report as PDF</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Não há dados para imprimir.</source>
        <translation>There is no data to print.</translation>
    </message>
    <message>
        <source>Nenhuma impressora está instalada neste computador.
Deseja salvar o relatório em um arquivo PDF?</source>
        <translation>No printer is installed on this computer.
Do you want to save the report to a PDF file?</translation>
    </message>
    <message>
        <source>Relatório salvo em &quot;%1&quot;.</source>
        <translation>Report saved to &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>ModuleLifecycle</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server date/time is very different from this computer&apos;s.</translation>
    </message>
</context>
<context>
    <name>OrdenarGrid</name>
    <message>
        <source>Erro no filtro!</source>
        <translation>Filter error!</translation>
    </message>
</context>
<context>
    <name>norva::delivery::TF_Local_Entrega</name>
    <message>
        <source>A tela de detalhes do local de entrega não pôde ser criada. Feche a lista e abra-a novamente; se o problema continuar, chame o suporte.</source>
        <translation>The delivery location detail screen could not be created. Close the list and open it again; if the problem persists, call support.</translation>
    </message>
    <message>
        <source>O arquivo está vazio: não há o que importar.</source>
        <translation>The file is empty: there is nothing to import.</translation>
    </message>
    <message>
        <source>Conferindo as linhas do arquivo...</source>
        <translation>Checking the lines of the file...</translation>
    </message>
    <message>
        <source>O arquivo não tem linhas para importar.</source>
        <translation>The file has no lines to import.</translation>
    </message>
    <message>
        <source>%1 linha(s) lida(s): %2 boa(s), %3 recusada(s). Corrija o arquivo e importe outra vez, ou importe só as linhas boas.</source>
        <translation>%1 line(s) read: %2 good, %3 refused. Correct the file and import it again, or import only the good lines.</translation>
    </message>
    <message>
        <source>Importando os locais de entrega...</source>
        <translation>Importing the delivery locations...</translation>
    </message>
    <message>
        <source>Importação cancelada: nada foi gravado.</source>
        <translation>Import cancelled: nothing was saved.</translation>
    </message>
    <message>
        <source>O arquivo ou o cadastro mudou durante a importação. Nada foi gravado.</source>
        <translation>The file or the records changed during the import. Nothing was saved.</translation>
    </message>
    <message>
        <source>%1 local(is) de entrega importado(s).</source>
        <translation>%1 delivery location(s) imported.</translation>
    </message>
    <message>
        <source>Locais de Entrega</source>
        <translation>Delivery Locations</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Cep</source>
        <translation>Postcode</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Local %1, é o Default.</source>
        <translation>Location %1 is the default.</translation>
    </message>
    <message>
        <source>Deseja alterar ?</source>
        <translation>Do you want to change it?</translation>
    </message>
    <message>
        <source>UF da Cidade [%1] Diferente da UF do CEP [%2] ! Favor Verificar. </source>
        <translation>State of the city [%1] differs from the state of the postal code [%2]! Please check. </translation>
    </message>
    <message>
        <source>Histórico dos excluídos...</source>
        <translation>History of deleted locations...</translation>
    </message>
</context>
<context>
    <name>norva::delivery::TF_Local_Entrega_Detalhe</name>
    <message>
        <source>Detalhes do Local de Entrega</source>
        <translation>Delivery Location Details</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Bairro</source>
        <translation>District</translation>
    </message>
    <message>
        <source>CEP</source>
        <translation>Postal code</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Pesquisa a cidade (F3)</source>
        <translation>Looks up the city (F3)</translation>
    </message>
    <message>
        <source>CNPJ</source>
        <translation>CNPJ</translation>
    </message>
    <message>
        <source>Inscrição Estadual</source>
        <translation>State registration</translation>
    </message>
    <message>
        <source>Pesquisa o CEP pela cidade</source>
        <translation>Looks up the postal code by city</translation>
    </message>
    <message>
        <source>CNPJ Inválido !</source>
        <translation>Invalid CNPJ!</translation>
    </message>
    <message>
        <source>&amp;Histórico</source>
        <translation>&amp;History</translation>
    </message>
    <message>
        <source>Quem alterou o local, quando, e o que era antes</source>
        <translation>Who changed the location, when, and what it was before</translation>
    </message>
</context>
<context>
    <name>norva::delivery::TF_Local_Entrega_Historico</name>
    <message>
        <source>Sim</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
    <message>
        <source>(vazio)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Bairro</source>
        <translation>District</translation>
    </message>
    <message>
        <source>CEP</source>
        <translation>Postal code</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>CNPJ</source>
        <translation>CNPJ</translation>
    </message>
    <message>
        <source>Inscrição Estadual</source>
        <translation>State registration</translation>
    </message>
    <message>
        <source>Inclusão</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Alteração</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Exclusão</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Histórico dos Locais de Entrega Excluídos</source>
        <translation>History of the Deleted Delivery Locations</translation>
    </message>
    <message>
        <source>Histórico do Local de Entrega %1</source>
        <translation>History of the Delivery Location %1</translation>
    </message>
    <message>
        <source>Data/Hora</source>
        <translation>Date/Time</translation>
    </message>
    <message>
        <source>Operação</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Estação</source>
        <translation>Workstation</translation>
    </message>
    <message>
        <source>Conta do banco</source>
        <translation>Database login</translation>
    </message>
</context>
<context>
    <name>norva::errors::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>norva::errors::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 to %2</translation>
    </message>
</context>
<context>
    <name>norva::framework::ExportProgressDialog</name>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Exportando as linhas da lista...</source>
        <translation>Exporting the rows of the list...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Exportando as linhas da lista...
%1 linha(s) gravada(s).</source>
        <translation>Exporting the rows of the list...
%1 row(s) written.</translation>
    </message>
    <message>
        <source>Gravando o arquivo...</source>
        <translation>Writing the file...</translation>
    </message>
</context>
<context>
    <name>norva::framework::RelatorioInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Inconsistencies Report</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Printed:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_DetailGrid2</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Grava e insere um novo registro</source>
        <translation>Saves and inserts a new record</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Grava e fecha a tela</source>
        <translation>Saves and closes the screen</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_EntryGrid2</name>
    <message>
        <source>I&amp;mporta</source>
        <translation>I&amp;mport</translation>
    </message>
    <message>
        <source>Importa registros de uma planilha (CSV ou XLSX)</source>
        <translation>Imports records from a spreadsheet (CSV or XLSX)</translation>
    </message>
    <message>
        <source>Importar...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Creates a new record</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Edits the current record</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Deletes the current record</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filters the data</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Prints a checking report</translation>
    </message>
    <message>
        <source>E&amp;xporta</source>
        <translation>Expor&amp;t</translation>
    </message>
    <message>
        <source>Exporta os dados da lista</source>
        <translation>Exports the data of the list</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
    <message>
        <source>Exportar...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Permissões</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Esta tela não tem uma lista para filtrar.</source>
        <translation>This screen has no list to filter.</translation>
    </message>
    <message>
        <source>Esta coluna não pode ser ordenada: ela não mostra um campo da consulta.</source>
        <translation>This column cannot be sorted: it does not show a field of the query.</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Listing </translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_FiltroGlobal</name>
    <message>
        <source>Valor igual a</source>
        <translation>Value equal to</translation>
    </message>
    <message>
        <source>Diferente de</source>
        <translation>Different from</translation>
    </message>
    <message>
        <source>Menor que</source>
        <translation>Less than</translation>
    </message>
    <message>
        <source>Maior que</source>
        <translation>Greater than</translation>
    </message>
    <message>
        <source>Menor ou igual a</source>
        <translation>Less than or equal to</translation>
    </message>
    <message>
        <source>Maior ou igual a</source>
        <translation>Greater than or equal to</translation>
    </message>
    <message>
        <source>Data Inválida!
Estilo válido : DD/MM/AAAA</source>
        <translation>Invalid date!
Valid format: DD/MM/YYYY</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Valor Inicial</source>
        <translation>Initial Value</translation>
    </message>
    <message>
        <source>Valor Final</source>
        <translation>Final Value</translation>
    </message>
    <message>
        <source>O critério deve ser uma única condição, sem &quot;;&quot; fora de textos entre aspas.</source>
        <translation>The criterion must be a single condition, with no &quot;;&quot; outside quoted text.</translation>
    </message>
    <message>
        <source>Selecione um campo disponível!</source>
        <translation>Select an available field!</translation>
    </message>
    <message>
        <source>Erro no filtro!
Verifique se o CRITÉRIO DE SELEÇÃO não possui erros.
</source>
        <translation>Filter error!
Check the SELECTION CRITERION for errors.
</translation>
    </message>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Selection Criterion</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Sorting</translation>
    </message>
    <message>
        <source>Campos disponíveis</source>
        <translation>Available fields</translation>
    </message>
    <message>
        <source>Operadores</source>
        <translation>Operators</translation>
    </message>
    <message>
        <source>Igual</source>
        <translation>Equal</translation>
    </message>
    <message>
        <source>Diferente</source>
        <translation>Different</translation>
    </message>
    <message>
        <source>Menor</source>
        <translation>Less</translation>
    </message>
    <message>
        <source>Maior</source>
        <translation>Greater</translation>
    </message>
    <message>
        <source>Menor ou Igual</source>
        <translation>Less or Equal</translation>
    </message>
    <message>
        <source>Maior ou Igual</source>
        <translation>Greater or Equal</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>E</source>
        <translation>AND</translation>
    </message>
    <message>
        <source>OU</source>
        <translation>OR</translation>
    </message>
    <message>
        <source>Abre Parênteses</source>
        <translation>Open Parenthesis</translation>
    </message>
    <message>
        <source>Fecha Parênteses</source>
        <translation>Close Parenthesis</translation>
    </message>
    <message>
        <source>Critério</source>
        <translation>Criterion</translation>
    </message>
    <message>
        <source>&amp;Limpar</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>&amp;Restaurar</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>Classificar por</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>&amp;Adiciona &gt;&gt;</source>
        <translation>&amp;Add &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; &amp;Remove</source>
        <translation>&lt;&lt; &amp;Remove</translation>
    </message>
    <message>
        <source>Decrescente</source>
        <translation>Descending</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a Title&gt;</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_Relatorio_Default</name>
    <message>
        <source>Título do Relatório</source>
        <translation>Report Title</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Printed:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Page:</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_Relatorio_Default5</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Título do Relatório</source>
        <translation>Report Title</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Printed:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Page:</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>norva::lookup::LookupFrame</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>norva::lookup::TF_PesquisaGlobal</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search Mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches anywhere in the field</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches at the start of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches at the end of the field</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Locate</translation>
    </message>
</context>
<context>
    <name>norva::lookup::TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
</context>
<context>
    <name>norva::lookup::TF_PesquisaGlobal5Report</name>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose a status, &quot;Active&quot; or &quot;Inactive&quot;!</translation>
    </message>
</context>
<context>
    <name>norva::lookup::WordSearchDialog</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Locate</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Locates a record</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Locate</translation>
    </message>
</context>
<context>
    <name>norva::delivery::TF_Local_Entrega_Detalhe</name>
    <message>
        <source>CEP %1 não encontrado na base de CEPs.</source>
        <translation>Postal code %1 not found in the postal-code base.</translation>
    </message>
    <message>
        <source>Substituir o endereço pelo do CEP %1?</source>
        <translation>Replace the address with that of postal code %1?</translation>
    </message>
    <message>
        <source>%1 do CEP cortado no fim de uma palavra para caber no campo.</source>
        <translation>%1 of the postal code cut at the end of a word to fit the field.</translation>
    </message>
</context>
<context>
    <name>norva::framework::TF_FiltroGlobal</name>
    <message>
        <source>Número Inválido!
Exemplo válido : 1234,56</source>
        <translation>Invalid number!
Valid example: 1234.56</translation>
    </message>
</context>
<context>
    <name>ImportaLocalEntrega</name>
    <message>
        <source>Local</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Endereço</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Bairro</source>
        <translation>District</translation>
    </message>
    <message>
        <source>CEP</source>
        <translation>Postal code</translation>
    </message>
    <message>
        <source>Código da cidade</source>
        <translation>City code</translation>
    </message>
    <message>
        <source>Cidade</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>CNPJ</source>
        <translation>CNPJ</translation>
    </message>
    <message>
        <source>Inscrição Estadual</source>
        <translation>State registration</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um código de cidade.</source>
        <translation>&quot;%1&quot; is not a city code.</translation>
    </message>
    <message>
        <source>Cidade %1 não cadastrada.</source>
        <translation>City %1 is not registered.</translation>
    </message>
    <message>
        <source>Cidade &quot;%1&quot; não cadastrada.</source>
        <translation>City &quot;%1&quot; is not registered.</translation>
    </message>
    <message>
        <source>Há mais de uma cidade &quot;%1&quot;: informe o código da cidade.</source>
        <translation>There is more than one city &quot;%1&quot;: give the city code.</translation>
    </message>
    <message>
        <source>Texto com mais de %1 caracteres.</source>
        <translation>Text longer than %1 characters.</translation>
    </message>
    <message>
        <source>Campo obrigatório sem valor.</source>
        <translation>Required field without a value.</translation>
    </message>
    <message>
        <source>CEP &quot;%1&quot; fora do formato 00000-000.</source>
        <translation>Postal code &quot;%1&quot; is not in the form 00000-000.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é Sim nem Não.</source>
        <translation>&quot;%1&quot; is neither Yes nor No.</translation>
    </message>
    <message>
        <source>%1 linhas do arquivo estão marcadas como Default; só um local pode ser o Default.</source>
        <translation>%1 lines of the file are marked as the default; only one location can be the default.</translation>
    </message>
    <message>
        <source>Outro local passou a ser o Default durante a importação (%1).</source>
        <translation>Another location became the default during the import (%1).</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Caractere de controle no texto (código %1).</source>
        <translation>Control character in the text (code %1).</translation>
    </message>
</context>
<context>
    <name>norva::framework::ImportMappingDialog</name>
    <message>
        <source>Importar - colunas do arquivo</source>
        <translation>Import - columns of the file</translation>
    </message>
    <message>
        <source>Arquivo: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Escolha a coluna do arquivo que vai para cada campo (as colunas foram ligadas aos campos pelos títulos):</source>
        <translation>Choose the column of the file that goes into each field (the columns were matched to the fields by their titles):</translation>
    </message>
    <message>
        <source>(não importar)</source>
        <translation>(do not import)</translation>
    </message>
    <message>
        <source>(coluna %1)</source>
        <translation>(column %1)</translation>
    </message>
    <message>
        <source>Primeiras linhas do arquivo, como serão importadas:</source>
        <translation>First lines of the file, as they will be imported:</translation>
    </message>
    <message>
        <source>&amp;Importar</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Escolha a coluna do campo &quot;%1&quot;: ele é obrigatório.</source>
        <translation>Choose the column of the field &quot;%1&quot;: it is required.</translation>
    </message>
    <message>
        <source>Formato: %1</source>
        <translation>Format: %1</translation>
    </message>
</context>
<context>
    <name>norva::framework::ImportRefusalDialog</name>
    <message>
        <source>Importar - linhas recusadas</source>
        <translation>Import - refused lines</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>&amp;Importar as %1 linha(s) boa(s)</source>
        <translation>&amp;Import the %1 good line(s)</translation>
    </message>
    <message>
        <source>E&amp;xportar...</source>
        <translation>E&amp;xport...</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Linhas recusadas</source>
        <translation>Refused lines</translation>
    </message>
    <message>
        <source>Listadas as primeiras %1 recusas; há mais %2, que não estão na lista.</source>
        <translation>The first %1 refusals are listed; %2 more are not.</translation>
    </message>
    <message>
        <source>(coluna %1)</source>
        <translation>(column %1)</translation>
    </message>
    <message>
        <source>(motivo não listado)</source>
        <translation>(reason not listed)</translation>
    </message>
</context>
<context>
    <name>norva::framework::ImportProgressDialog</name>
    <message>
        <source>Importar</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>%1 linha(s) lida(s).</source>
        <translation>%1 line(s) read.</translation>
    </message>
</context>
<context>
    <name>ImportFileDialog</name>
    <message>
        <source>Planilhas (*.xlsx *.csv);;Pasta de trabalho do Excel (*.xlsx);;CSV (*.csv);;Todos os arquivos (*)</source>
        <translation>Spreadsheets (*.xlsx *.csv);;Excel workbook (*.xlsx);;CSV (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Importar</source>
        <translation>Import</translation>
    </message>
</context>
<context>
    <name>norva::framework::CsvImportReader</name>
    <message>
        <source>CSV em %1, valores separados por %2</source>
        <translation>CSV in %1, values separated by %2</translation>
    </message>
    <message>
        <source>tabulação</source>
        <translation>tab</translation>
    </message>
</context>
<context>
    <name>norva::framework::XlsxImportReader</name>
    <message>
        <source>pasta de trabalho do Excel (.xlsx), primeira planilha</source>
        <translation>Excel workbook (.xlsx), first sheet</translation>
    </message>
</context>
</TS>
