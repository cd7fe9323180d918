#pragma once

#include <QStringList>

namespace norva::erp_standin {

// `norva-host --import-ceps FILE --database ... [--accept-refusals]`: replaces the postal-code
// base of the database named (never one guessed) with a file's rows, without a window: a progress
// bar on a terminal, then a summary of the rows taken, of every refused line with its reason and
// of the database changed. What the file holds is printed with its control characters escaped,
// so a line cannot drive the terminal it is read on.
class CepImportCommand {
public:
    // True when the command line asks for an import (then run() handles it).
    static bool requested(int argc, char** argv);
    // The command line as text, to be parsed by run() once the process's own copy of it (what
    // `ps` shows) no longer holds a password.
    static QStringList arguments(int argc, char** argv);
    // Exit status: 0 the base was replaced; 1 nothing changed because the command, the file or
    // the database failed; 2 the base was kept because lines were refused (and the refusals
    // were not accepted) or no line could be taken.
    static int run(int argc, char** argv, const QStringList& arguments);
};

} // namespace norva::erp_standin
