// The program as a whole: reads the options and runs the command they name.
#include <cstdio>

#include "commands.h"
#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/hasher.h"
#include "messages.h"
#include "platform.h"

#ifndef QUANDREL_VERSION
#define QUANDREL_VERSION "unknown"
#endif

namespace cli {

namespace {

constexpr const char* kUsage =
    "Usage: quandrel-cli [-a NAMES] [-b|-t|--tag] [-z] [-r] [FILE]...\n"
    "  or:  quandrel-cli [-a NAMES] [--tag] [-z] --string STRING | --hex HEXDIGITS\n"
    "  or:  quandrel-cli -c [-z] [--quiet] [--status] [--ignore-missing] [--strict] [-a NAME]"
    " [CHECKSUM-FILE]...\n"
    "  or:  quandrel-cli --list | --help | --version\n"
    "Print or check message digests. With no FILE, or when FILE is -, read standard input.\n"
    "\n"
    "  -a, --algorithm=NAMES  comma-separated algorithms (--list shows them), or 'all';\n"
    "                         sha256 when not given\n"
    "  -b, --binary           read in binary mode: '*' before each name\n"
    "  -t, --text             read in text mode (default): ' ' before each name\n"
    "      --tag              write 'TAG (NAME) = HEX' lines (always with several algorithms)\n"
    "  -z, --zero             end each output line with NUL, not newline, and write names\n"
    "                         as they are; with --check, read NUL-terminated lines\n"
    "  -r, --recursive        digest the regular files in directories and their\n"
    "                         subdirectories (see below)\n"
    "      --string=STRING    digest the bytes of STRING (UTF-8)\n"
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
    "Checking reads 'HEX  NAME' and 'HEX *NAME' lines, tagged lines of any algorithm\n"
    "('HMAC-TAG (NAME) = HEX' with --hmac or --hmac-hex) and, from x.sfv files,\n"
    "'NAME CRC32' lines. Tags are those of --tag, also written by coreutils' cksum -a\n"
    "and b2sum --tag and by xxhsum, and those of OpenSSL 3 (SHA2-256, SHA2-512/256,\n"
    "BLAKE2B-512, ...). For untagged lines the algorithm is the one -a names, else\n"
    "the one the checksum file's name gives (x.md5, x.sha256, SHA256SUMS, md5sum.txt,\n"
    "x.sha3-256, x.b2, B3SUMS, x.xxh64, ...: any name or alias of --list), else the\n"
    "one the digest's length usually stands for: 32 hex digits md5, 40 sha1, 56\n"
    "sha224, 64 sha256, 96 sha384, 128 sha512, 8 crc32. So the lists of b3sum (64\n"
    "digits) and b2sum (128) need their name (x.b3, x.blake3, x.b2, x.blake2b) or -a;\n"
    "so do the GNU lines of xxhsum -H1 and -H2 (x.xxh64, x.xxh128).\n"
    "\n"
    "ed2k cuts the data into chunks of 9,728,000 bytes and gives the MD4 of their MD4s\n"
    "(the plain MD4 for data of one chunk or less). Data of an exact multiple of\n"
    "9,728,000 bytes ends with its last full chunk: no digest of an empty chunk is\n"
    "added, so for such files the result differs from rhash's.\n"
    "\n"
    "Names are written as coreutils writes them: a name holding a backslash or a line\n"
    "break is escaped, and its line starts with a backslash. The Windows build writes\n"
    "names as given, escaping only names that hold a line break.\n"
    "\n"
    "With -r, files are taken in name order; FIFOs, sockets and devices are reported\n"
    "and skipped, links to directories are followed, but not back into a directory\n"
    "above them nor into one already walked (reported too). Neither counts as a\n"
    "failure. A FIFO named as FILE is read.\n"
    "On Windows, names below a directory use the separator it was typed with (\\ if\n"
    "none), and * and ? in the last name of a FILE are expanded (also after --), in\n"
    "name order whatever the letter case; a pattern that matches nothing is reported.\n"
    "\n"
    "Exit status: 0 success; 1 a file could not be read or a check failed; 2 a usage\n"
    "error.\n";

int List() {
    std::string text;
    char line[80];
    for (const digest::AlgorithmDescription* algorithm : engine::ListedAlgorithms) {
        std::snprintf(line, sizeof line, "%-12s %4u bits%s\n", algorithm->commandName,
                      unsigned(algorithm->digestSize * 8),
                      engine::AcceptsHmac(*algorithm) ? "  hmac" : "");
        text += line;
    }
    text += "\nAlso taken by -a:";
    for (const engine::AlgorithmAlias& alias : engine::NameAliases) {
        text += std::string(" ") + alias.name + " (" + alias.algorithm->commandName + ")";
    }
    text += "\n";
    Print(text);
    return kExitSuccess;
}

}  // namespace

int RunCli(const std::vector<std::string>& arguments) {
    ParsedOptions parsed = ParseOptions(arguments);
    if (!parsed.error.empty()) {
        ReportError(parsed.error);
        Write(Stream::Err,
              "Try '" + std::string(kProgramName) + " --help' for more information.\n");
        return kExitUsage;
    }
    Options& options = parsed.options;
    options.files = ExpandWildcards(options.files);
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
