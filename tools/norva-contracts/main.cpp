// norva-contracts: what the module registers with the SOAP run time, as a peer sees it.
//
//   norva-contracts [--module PATH] list         registrations, one tab-separated line each
//   norva-contracts [--module PATH] wsdl OUTDIR  one WSDL per registered interface
//
// The module is loaded the way the host loads it (its load registers the contracts), the
// output is written from the run time's registries alone, and the module is unloaded again.

#include "erp_standin/ModuleLoader.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableClassRegistry.h"
#include "platform/soap/WsdlWriter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <exception>

using norva::erp_standin::ModuleLoader;

using namespace norva::platform::soap;

namespace {

// Simple leaves the switch and shares the final return, so a value outside the enumerators prints
// as "simple" too.
QString kindName(TypeKind kind) {
    switch (kind) {
    case TypeKind::Class:
        return QStringLiteral("class");
    case TypeKind::List:
        return QStringLiteral("list");
    case TypeKind::Enumeration:
        return QStringLiteral("enum");
    case TypeKind::Alias:
        return QStringLiteral("alias");
    case TypeKind::Simple:
        break;
    }
    return QStringLiteral("simple");
}

// Yields two columns, namespace and name, already joined by a tab, so each row that ends with a
// type keeps its column count. A null type fills both columns with dashes.
QString wireType(const TypeInfo* type) {
    if (!type)
        return QStringLiteral("-\t-");
    if (type->kind == TypeKind::Simple)
        return QStringLiteral("http://www.w3.org/2001/XMLSchema\t") +
               QString::fromUtf8(type->xsName);
    // Types other than simple ones get their wire name from the class registry. One that isn't
    // registered still shows up, with a dash for the namespace and its own type name.
    const auto e = RemClassRegistry().entry(*type);
    return e ? e->nameSpace + u'\t' + e->wireName() : QStringLiteral("-\t") + type->name;
}

// The first column of each row tells its kind. Rows below an interface repeat its unit and name,
// so a line can be filtered or compared without the ones before it.
void list(QTextStream& out) {
    for (const InterfaceInfo* intf : InvRegistry().interfaces()) {
        const auto e = InvRegistry().entry(*intf);
        const QString head = QString::fromUtf8(intf->unit) + u'\t' + QString::fromUtf8(intf->name);
        // The options are a bit set: only the DocumentStyle bit is tested, and an interface
        // without it is listed as rpc.
        out << "interface\t" << head << '\t' << intf->guid.toString(QUuid::WithBraces).toUpper()
            << '\t' << e->nameSpace << '\t' << ((e->options & DocumentStyle) ? "document" : "rpc")
            << '\n';
        for (int i = 0; i < intf->operationCount; ++i) {
            const OperationInfo& op = intf->operations[i];
            const QString name = QString::fromUtf8(op.name);
            out << "operation\t" << head << '\t' << name << '\t'
                << InvRegistry().soapAction(*intf, name) << '\t' << wireType(op.result) << '\n';
            for (int p = 0; p < op.paramCount; ++p)
                out << "param\t" << head << '\t' << name << '\t' << op.params[p].name << '\t'
                    << wireType(op.params[p].type) << '\n';
        }
        // The param rows above come from the interface's own description; these come from the
        // registry's method records, with their options and flags. A method recorded without
        // parameters gives no entry row.
        for (const auto& m : InvRegistry().methods(*intf)) {
            for (const auto& p : m.params)
                out << "entry\t" << head << '\t' << m.name << '\t' << p.name << '\t' << p.options
                    << '\t' << p.flags << '\n';
        }
    }
    for (const auto& e : RemClassRegistry().entries())
        out << "type\t" << e.type->unit << '\t' << e.nameSpace << '\t' << e.wireName() << '\t'
            << kindName(e.type->kind) << '\t' << e.name << '\n';
}

// The result becomes the exit status. The first failure ends the run, and files written before it
// stay in the folder.
int wsdl(const QString& outDir, QTextStream& err) {
    if (!QDir().mkpath(outDir)) {
        err << "norva-contracts: não foi possível criar a pasta " << outDir << '\n';
        return 1;
    }
    const WsdlWriter writer;
    for (const InterfaceInfo* intf : InvRegistry().interfaces()) {
        // Two units may publish interfaces of one name: the unit names the file.
        const QString path =
            QDir(outDir).filePath(QString::fromUtf8(intf->unit) + u'.' +
                                  QString::fromUtf8(intf->name) + QStringLiteral(".wsdl"));
        QFile file(path);
        // The flush belongs to the test: write() may only fill the buffer, so a full disk might
        // otherwise show up when the file closes, where nobody looks at the result.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(writer.wsdl(*intf).toUtf8()) < 0 || !file.flush()) {
            err << "norva-contracts: não foi possível gravar " << path << ": " << file.errorString()
                << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The module builds its dialogs at load; no screen is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must follow the platform setting, which is read as the application is constructed, and
    // precede the module load, since widgets need an application object.
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Contratos SOAP que o módulo registra ao carregar."));
    parser.addHelpOption();
    const QCommandLineOption moduleOption(QStringLiteral("module"),
                                          QStringLiteral("Biblioteca do módulo."),
                                          QStringLiteral("PATH"), ModuleLoader::defaultPath());
    parser.addOption(moduleOption);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("list | wsdl OUTDIR"));
    // Handles --help and unknown options itself by ending the process, so the code below sees only
    // a command line that parsed.
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The argument count must match exactly: "list extra" or "wsdl" without a folder falls through
    // to the usage message and status 2, while status 1 is kept for failures at work.
    const bool isList = args.size() == 1 && args[0] == QLatin1String("list");
    const bool isWsdl = args.size() == 2 && args[0] == QLatin1String("wsdl");
    if (!isList && !isWsdl) {
        err << "uso: norva-contracts [--module PATH] list | wsdl OUTDIR\n";
        return 2;
    }
    try {
        ModuleLoader loader(parser.value(moduleOption));
        loader.load();
        // The comma expression gives the listing status 0. The status is held until after the
        // unload, so a failed export unloads the module as well.
        const int status = isList ? (list(out), 0) : wsdl(args[1], err);
        // Sends the buffered listing out before the unload, so it comes ahead of any error the
        // unload raises.
        out.flush();
        loader.unload();
        return status;
    } catch (const std::exception& e) {
        err << "norva-contracts: " << e.what() << '\n';
        return 1;
    }
}
