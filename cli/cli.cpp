// The program as a whole: reads the options and runs the command they name.
#include <cstdio>

#include "commands.h"
#include "messages.h"
#include "platform.h"

#ifndef QUANDREL_VERSION
#define QUANDREL_VERSION "unknown"
#endif

namespace cli {

namespace {

constexpr const char* kUsage =
    "Usage: quandrel-cli [-a NAMES] [--tag] [-r] [FILE]...\n"
    "  or:  quandrel-cli [-a NAMES] --text STRING | --hex HEXDIGITS\n"
    "  or:  quandrel-cli -c [--quiet] [--status] [--ignore-missing] [--strict] [-a NAME]"
    " [CHECKSUM-FILE]...\n"
    "  or:  quandrel-cli --list | --help | --version\n"
    "Print or check message digests. With no FILE, or when FILE is -, read standard input.\n"
    "\n"
    "  -a, --algorithm=NAMES  comma-separated algorithms (--list shows them), or 'all';\n"
    "                         sha256 when not given\n"
    "      --tag              write 'TAG (NAME) = HEX' lines (always with several algorithms)\n"
    "  -r, --recursive        digest the files in directories and their subdirectories\n"
    "      --text=STRING      digest the bytes of STRING (UTF-8)\n"
    "      --hex=HEXDIGITS    digest the bytes the hex digits stand for (spaces ignored)\n"
    "      --hmac=KEY         HMAC with the bytes of KEY as key\n"
    "      --hmac-hex=HEXKEY  HMAC with the bytes of HEXKEY as key\n"
    "  -c, --check            read checksums from the files and check them\n"
    "      --list             list the algorithms with their digest sizes\n"
    "  -h, --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "While checking:\n"
    "      --ignore-missing   don't fail or report status for missing files\n"
    "      --quiet            don't print OK for each successfully verified file\n"
    "      --status           don't output anything, the exit status shows success\n"
    "      --strict           exit non-zero for improperly formatted checksum lines\n"
    "  -w, --warn             warn about improperly formatted checksum lines\n"
    "\n"
    "Checking reads 'HEX  NAME' and 'HEX *NAME' lines and tagged lines of any algorithm.\n"
    "For untagged lines the algorithm is the one -a names, else the one the checksum\n"
    "file's name gives (x.md5, x.sha256, SHA256SUMS, ...), else the only one with that\n"
    "digest length.\n"
    "\n"
    "Exit status: 0 success; 1 a file could not be read or a check failed; 2 a usage\n"
    "error.\n";

int List() {
    std::string text;
    char line[80];
    for (const Algorithm& algorithm : AllAlgorithms()) {
        const bool computed = IsComputed(algorithm.row);
        std::snprintf(line, sizeof line, "%-12s %4u bits%s%s\n", algorithm.name,
                      unsigned(DigestSize(algorithm.row) * 8),
                      computed && OffersHmac(algorithm.row) ? "  hmac" : "",
                      computed ? "" : "  (not in this build)");
        text += line;
    }
    Print(text);
    return kExitSuccess;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments) {
    const ParsedOptions parsed = ParseOptions(arguments);
    if (!parsed.error.empty()) {
        ReportError(parsed.error);
        Write(Stream::Err,
              "Try '" + std::string(kProgramName) + " --help' for more information.\n");
        return kExitUsage;
    }
    const Options& options = parsed.options;
    switch (options.command) {
        case Command::Help:
            Print(kUsage);
            return kExitSuccess;
        case Command::Version:
            Print(std::string(kProgramName) + " (Quandrel) " QUANDREL_VERSION "\n");
            return kExitSuccess;
        case Command::List:
            return List();
        case Command::Check:
            return RunCheck(options);
        case Command::Digest:
            return RunDigest(options);
    }
    return kExitSuccess;
}

}  // namespace cli
