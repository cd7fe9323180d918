#pragma once

namespace norva::erp_standin {

// `norva-host --set NAME=VALUE --database ...`: turns one of the host's configuration switches
// (NORVA.CONFIG_NORVA) on or off without SQL and without a window, and says which database it
// changed. Only the known switches are taken, each with S/N (or 1/0). The database must be
// named: a switch turned on in a database nobody runs would look like a switch that does not
// work. Safe while the host runs on that database: the screens read the switches at the moment
// they use them.
class SettingCommand {
public:
    // True when the command line asks for a switch (then run() handles it).
    static bool requested(int argc, char** argv);
    // Exit status: 0 set, 1 the database failed, 2 the command line is wrong (nothing changed).
    static int run(int argc, char** argv);
};

} // namespace norva::erp_standin
