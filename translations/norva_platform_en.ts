<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>Messages</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
</context>
<context>
    <name>ReportPreview</name>
    <message>
        <source>Salvar como PDF</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Salvar o relatório em um arquivo PDF (Ctrl+S)</source>
        <translation>Save the report to a PDF file (Ctrl+S)</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>Não foi possível criar o arquivo &quot;%1&quot; na pasta &quot;%2&quot;. Verifique se a pasta existe e se você tem permissão para gravar nela.

Detalhe: %3</source>
        <translation>Could not create the file &quot;%1&quot; in the folder &quot;%2&quot;. Check that the folder exists and that you may write in it.

Detail: %3</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;. Verifique se há espaço livre no disco. O arquivo que já existia com esse nome, se havia um, continua como estava.

Detalhe: %2</source>
        <translation>Could not write the file &quot;%1&quot;. Check that there is free space on the disk. The file that already had this name, if there was one, is as it was.

Detail: %2</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; é somente leitura e não foi substituído. Escolha outro nome ou libere o arquivo para gravação.</source>
        <translation>The file &quot;%1&quot; is read-only and was not replaced. Choose another name or allow writing to the file.</translation>
    </message>
</context>
<context>
    <name>PdfFileSaver</name>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; já existe. Deseja substituí-lo?</source>
        <translation>The file &quot;%1&quot; already exists. Do you want to replace it?</translation>
    </message>
</context>
</TS>
