#pragma once

namespace norva::erp_standin {

// `norva-host --import-ceps FILE [--database ...]`: replaces the host's postal-code base with a
// file's rows, without a window: a progress bar on a terminal, then a summary of the rows taken
// and of every refused line with its reason.
class CepImportCommand {
public:
    // True when the command line asks for an import (then run() handles it).
    static bool requested(int argc, char** argv);
    // Exit status: 0 imported, 1 failed (nothing changed), 2 no line could be taken (the base
    // was kept).
    static int run(int argc, char** argv);
};

} // namespace norva::erp_standin
