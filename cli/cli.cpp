// The program as a whole: reads the options and runs the command they name.
#include <cstdio>

#include "commands.h"
#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/hasher.h"
#include "messages.h"
#include "platform.h"

#ifndef QUANDREL_VERSION
// A string literal, so it joins the adjacent literals in the --version line; a build that defines
// none prints "unknown".
#define QUANDREL_VERSION "unknown"
#endif

namespace cli {

namespace {

// Printed unchanged by --help; the adjacent literals join into one string.
constexpr const char* kUsage =
    "Usage: quandrel-cli [-a NAMES] [-b|-t|--tag] [-z] [-r [-L]] [FILE]...\n"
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
    "  -L, --follow-links     with -r, follow links to directories outside them too\n"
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
    "and b2sum --tag and by xxhsum, those of OpenSSL 3 (SHA2-256, SHA2-512/256,\n"
    "BLAKE2B-512, RIPEMD-160, ...), BLAKE2b-N of cksum -a blake2b -l N and b2sum -l N\n"
    "(BLAKE2b with an N-bit digest), xxhsum's little-endian ones (XXH64_LE, ...) and\n"
    "its 'XXH3_HEX  NAME' lines. A tag of an algorithm this program lacks is reported\n"
    "as 'unsupported algorithm TAG'. For untagged lines the algorithm is the one -a\n"
    "names, else the one the checksum file's name gives (x.md5, x.sha256, SHA256SUMS,\n"
    "md5sum.txt, x.sha3-256, x.b2, B3SUMS, x.xxh32, ...: any name or alias of --list;\n"
    "B2SUMS and x.b2 take b2sum -l's shorter digests too), else the one the digest's\n"
    "length usually stands for: 32 hex digits md5, 40 sha1, 56 sha224, 64 sha256, 96\n"
    "sha384, 128 sha512, 8 crc32. So the lists of b3sum (64 digits) and b2sum (128)\n"
    "need their name (x.b3, x.blake3, x.b2, x.blake2b) or -a; so do the GNU lines of\n"
    "xxhsum -H0, -H1 and -H2 (x.xxh32, x.xxh64, x.xxh128).\n"
    "Lists may be UTF-8 or, by their byte-order mark, UTF-16 (as Windows PowerShell 5\n"
    "writes them); on Windows a line that is not UTF-8 is read in the ANSI code page.\n"
    "Each line is checked as it is read, so results come while a list is still being\n"
    "written to a pipe; lines naming one file one after another read it once.\n"
    "On Windows, a listed name that leads to another computer (\\\\server\\share),\n"
    "a device (\\\\.\\, \\\\?\\, CON, NUL, COM1, ...), a file's data stream (NAME:STREAM)\n"
    "or the current folder of a drive (C:NAME, \\NAME) is not opened: its line fails\n"
    "with the reason, unless the list itself lies on that share.\n"
    "\n"
    "ed2k cuts the data into chunks of 9,728,000 bytes and gives the MD4 of their MD4s\n"
    "(the plain MD4 for data of one chunk or less). Data of an exact multiple of\n"
    "9,728,000 bytes ends with its last full chunk: no digest of an empty chunk is\n"
    "added, so for such files the result differs from rhash's.\n"
    "\n"
    "Names are written as coreutils writes them: a name holding a backslash or a line\n"
    "break is escaped, and its line starts with a backslash. The Windows build writes\n"
    "names as given, escaping only names that hold a line break. One xxh3 digest is\n"
    "written 'XXH3 (NAME) = HEX', as xxhsum -H3 writes it (its GNU line would read as\n"
    "XXH64 there); a BLAKE2b of another length than 512 bits as cksum writes it.\n"
    "\n"
    "With -r, files are taken in name order; FIFOs, sockets and devices are reported\n"
    "and skipped, and so is a directory that cannot be listed (a failure). Links to\n"
    "directories inside the tree are followed, but not back into a directory above\n"
    "them nor into one already walked; links leading out of the tree are reported\n"
    "and not followed unless -L is given (as find -L). Only an unlistable directory\n"
    "counts as a failure. A FIFO named as FILE is read.\n"
    "On Windows, names below a directory use the separator it was typed with (\\ if\n"
    "none), and * and ? in the last name of a FILE are expanded (also after --), in\n"
    "name order whatever the letter case; a pattern that matches nothing is reported.\n"
    "\n"
    "Exit status: 0 success; 1 a file could not be read or a check failed; 2 a usage\n"
    "error.\n";

// Builds the whole listing in one string and prints it once. Each row pads the command name to 12
// columns and gives the digest size in bits, so 32 bytes show as " 256 bits", with "  hmac" when
// the engine accepts HMAC for it; rows follow the order of engine::ListedAlgorithms.
int List() {
    std::string text;
    // snprintf never writes past sizeof line; a longer row is cut short, not overrun.
    char line[80];
    for (const digest::AlgorithmDescription* algorithm : engine::ListedAlgorithms) {
        // digestSize counts bytes; times 8 gives bits, cast to unsigned to match %u.
        std::snprintf(line, sizeof line, "%-12s %4u bits%s\n", algorithm->commandName,
                      unsigned(algorithm->digestSize * 8),
                      engine::AcceptsHmac(*algorithm) ? "  hmac" : "");
        // The format ended the row with a newline, so each row becomes one line of the listing.
        text += line;
    }
    // Aliases follow on one line, each as " ALIAS (COMMANDNAME)" with the command name it stands
    // for.
    text += "\nAlso taken by -a:";
    for (const engine::AlgorithmAlias& alias : engine::NameAliases) {
        text += std::string(" ") + alias.name + " (" + alias.algorithm->commandName + ")";
    }
    // Fixed text, not taken from any table.
    text += " blake2b-8 ... blake2b-504 (blake2b with a digest of that many bits)\n";
    Print(text);
    return kExitSuccess;
}

}  // namespace

// Parses the arguments; a parse error prints its message and a --help hint on standard error and
// returns kExitUsage, 2, before any command runs. Otherwise it returns the status of the command
// the options name.
int RunCli(const std::vector<std::string>& arguments) {
    ParsedOptions parsed = ParseOptions(arguments);
    // A non-empty error means the parsed options are not used at all.
    if (!parsed.error.empty()) {
        ReportError(parsed.error);
        // The hint uses kProgramName, the same name --version prints.
        Write(Stream::Err,
              "Try '" + std::string(kProgramName) + " --help' for more information.\n");
        return kExitUsage;
    }
    // A reference, so the wildcard expansion below changes parsed.options in place.
    Options& options = parsed.options;
    // Expanded before the switch, for every command, so checking and digesting both see the
    // expanded file list.
    options.files = ExpandWildcards(options.files);
    switch (options.command) {
        // Help and version print and return kExitSuccess at once; the other commands return
        // whatever status they produce.
        case Command::Help:
            Print(kUsage);
            return kExitSuccess;
        case Command::Version:
            // Program name, "(Quandrel)" and the version joined into one line through Print.
            Print(std::string(kProgramName) + " (Quandrel) " QUANDREL_VERSION "\n");
            return kExitSuccess;
        case Command::List:
            return List();
        case Command::Check:
            return RunCheck(options);
        case Command::Digest:
            return RunDigest(options);
    }
    // Reached only when command is none of the five values handled above.
    return kExitSuccess;
}

}  // namespace cli
