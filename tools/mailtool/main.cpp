// mailtool: developer's driver of the mail library's text layer (native build only).
#include "MailToolCommands.h"

#include <cstdio>
#include <cstring>

namespace {

// One subcommand; name is matched exactly against the first argument.
struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

// Both the dispatch in main and the usage text read this table, so a new subcommand needs just a
// row here.
const Command kCommands[] = {
    {"base64", RunBase64, "base64 [-d] < in > out"},
    {"convert", RunConvert, "convert --from sjis|jis|euc --to sjis|jis|euc < in > out"},
    {"parse", RunParse, "parse [--utf8] mail-file"},
    {"compose", RunCompose,
     "compose [--utf8] [--split BYTES] description [output]  (parts: output.1 ...)"},
};

int Usage()
{
    std::fprintf(stderr, "usage:\n");
    for (const Command& command : kCommands) {
        std::fprintf(stderr, "  mailtool %s\n", command.usage);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Usage();
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) {
            // Drops the program and subcommand names: "mailtool convert --from jis --to euc" has
            // argc 6, and RunConvert gets 4.
            return command.run(argc - 2, argv + 2);
        }
    }
    return Usage();
}
