<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_419" sourcelanguage="pt_BR">
<context>
    <name>Messages</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
</context>
<context>
    <name>ReportPreview</name>
    <message>
        <source>Salvar como PDF</source>
        <translation>Guardar como PDF</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Salvar o relatório em um arquivo PDF (Ctrl+S)</source>
        <translation>Guardar el informe en un archivo PDF (Ctrl+S)</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>Não foi possível criar o arquivo &quot;%1&quot; na pasta &quot;%2&quot;. Verifique se a pasta existe e se você tem permissão para gravar nela.

Detalhe: %3</source>
        <translation>No fue posible crear el archivo &quot;%1&quot; en la carpeta &quot;%2&quot;. Verifique que la carpeta exista y que tenga permiso para grabar en ella.

Detalle: %3</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo &quot;%1&quot;. Verifique se há espaço livre no disco. O arquivo que já existia com esse nome, se havia um, continua como estava.

Detalhe: %2</source>
        <translation>No fue posible grabar el archivo &quot;%1&quot;. Verifique que haya espacio libre en el disco. El archivo que ya existía con ese nombre, si había uno, sigue como estaba.

Detalle: %2</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; é somente leitura e não foi substituído. Escolha outro nome ou libere o arquivo para gravação.</source>
        <translation>El archivo &quot;%1&quot; es de solo lectura y no fue reemplazado. Elija otro nombre o libere el archivo para grabación.</translation>
    </message>
</context>
<context>
    <name>PdfFileSaver</name>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; já existe. Deseja substituí-lo?</source>
        <translation>El archivo &quot;%1&quot; ya existe. ¿Desea reemplazarlo?</translation>
    </message>
</context>
</TS>
