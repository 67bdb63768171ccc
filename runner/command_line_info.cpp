/*
 * Looks for the help and version options in the raw arguments and answers them on standard output.
 * An empty optional tells the caller to start the program normally. It uses only C strings and
 * stdio, so it needs no Qt application object.
 */
#include "command_line_info.h"

#include <cstdio>
#include <cstring>

namespace oravel {
namespace {

constexpr const char* helpText =
    "Usage: oravel [options]\n"
    "A desktop client for the Oravel community: first-hand accounts of anomalous\n"
    "phenomena and the news about them. Without further setup it runs on a backend\n"
    "embedded in the app.\n"
    "\n"
    "Options:\n"
    "  -h, --help       Show this help and exit.\n"
    "  -v, --version    Show the version and exit.\n"
    "  Qt's own options (-platform, -style, -reverse, ...) are accepted as well.\n"
    "\n"
    "Environment:\n"
    "  ORAVEL_CONFIG_DIR   folder of the preferences (default: the user's config folder)\n"
    "  ORAVEL_DATA_DIR     folder of the embedded backend's data\n"
    "                      (default: ~/.local/share/Oravel/Oravel/backend)\n"
    "  ORAVEL_ASSETS_DIR   folder holding the optional .env file\n";

bool isOption(const char* argument, const char* shortName, const char* longName)
{
    // Whole words are compared, so "-help" with one dash matches neither form.
    return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}

}  // namespace

std::optional<int> CommandLineInfo::answer(int argc, char* argv[])
{
    // Starts at 1, as argv[0] is the program. The first match ends the scan: "-v -h" prints the
    // version.
    for (int i = 1; i < argc; ++i) {
        if (isOption(argv[i], "-h", "--help")) {
            std::fputs(helpText, stdout);
            return 0;
        }
        if (isOption(argv[i], "-v", "--version")) {
            std::printf("oravel %s\n", ORAVEL_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace oravel
