// Digesting files, standard input, a text or hex bytes, and printing one line
// per input (or per algorithm).
#include "commands.h"
#include "format.h"
#include "hashers.h"
#include "messages.h"
#include "tree_walk.h"

namespace cli {

namespace {

class Digester {
public:
    explicit Digester(const Options& options)
        : options_(options),
          digests_(MakeDigests(options.algorithms, options)),
          progress_(IsTerminal(Stream::Err)) {}

    int status() const { return status_; }

    void Bytes(const std::vector<std::uint8_t>& bytes, const std::string& name) {
        for (const auto& digest : digests_) Feed(*digest, bytes.data(), bytes.size());
        PrintResults(name);
    }

    // A name on the command line: a file, "-" or a directory.
    void Argument(const std::string& name) { File(name, name != "-"); }

private:
    // Opening first tells a directory apart with no extra call for a file.
    void File(const std::string& name, bool mayBeDirectory) {
        InputFile input;
        FileError error;
        const bool opened = OpenInput(name, &input, &error);
        if (mayBeDirectory &&
            (opened ? input.IsDirectory() : KindOf(name) == PathKind::Directory)) {
            if (options_.recursive) {
                Tree(name);
            } else {
                Fail(name, "Is a directory");
            }
            return;
        }
        if (!opened) {
            Fail(name, error.reason);
            return;
        }
        if (!DigestInput(input, name, digests_, progress_, &error)) {
            Fail(name, error.reason);
            digests_ = MakeDigests(options_.algorithms, options_);
            return;
        }
        PrintResults(name);
    }

    // Regular files only; special files and links leading back are reported
    // but are not failures.
    void Tree(const std::string& directory) {
        TreeVisitor visitor;
        visitor.file = [this](const std::string& path) { File(path, false); };
        visitor.failed = [this](const std::string& path, const std::string& reason) {
            Fail(path, reason);
        };
        visitor.skipped = [](const std::string& path, const std::string& reason) {
            ReportError(Quoted(path) + ": " + reason);
        };
        WalkTree(directory, visitor);
    }

    void PrintResults(const std::string& name) {
        const bool tagged = options_.tag || options_.algorithms.size() > 1;
        const engine::LineStyle style{
            kNameRule, options_.zero ? engine::LineEnd::Nul : engine::LineEnd::Newline};
        std::string lines;
        for (std::size_t i = 0; i < digests_.size(); ++i) {
            const std::string hex = HexDigest(*digests_[i]);
            if (!tagged) {
                lines += engine::GnuLine(hex, name, options_.binary.value_or(false), style);
                continue;
            }
            std::string tag = options_.algorithms[i]->tag;
            if (options_.hmacKey) tag = "HMAC-" + tag;
            lines += engine::TaggedLine(tag, name, hex, style);
        }
        Print(lines);
    }

    void Fail(const std::string& name, const std::string& reason) {
        ReportError(Quoted(name) + ": " + reason);
        status_ = kExitFailure;
    }

    const Options& options_;
    DigestSet digests_;
    Progress progress_;
    int status_ = kExitSuccess;
};

// The bytes of --hex as the name of their line.
std::string LowerHex(const std::vector<std::uint8_t>& bytes) {
    std::string text(2 * bytes.size() + 1, '\0');
    digest::HexEncode(&text[0], bytes.data(), std::uint32_t(bytes.size()), 0);
    text.pop_back();
    return text;
}

}  // namespace

DigestSet MakeDigests(const std::vector<const digest::AlgorithmDescription*>& algorithms,
                      const Options& options) {
    DigestSet digests;
    for (const digest::AlgorithmDescription* algorithm : algorithms) {
        if (options.hmacKey) {
            const std::vector<std::uint8_t>& key = *options.hmacKey;
            digests.push_back(MakeHmacDigest(algorithm->row, key.data(), key.size()));
        } else {
            digests.push_back(MakeDigest(algorithm->row));
        }
    }
    return digests;
}

int RunDigest(const Options& options) {
    Digester digester(options);
    if (options.string) {
        const std::string& text = *options.string;
        digester.Bytes(std::vector<std::uint8_t>(text.begin(), text.end()), '"' + text + '"');
    } else if (options.hex) {
        digester.Bytes(*options.hex, "0x" + LowerHex(*options.hex));
    } else if (options.files.empty()) {
        digester.Argument("-");
    } else {
        for (const std::string& name : options.files) digester.Argument(name);
    }
    return digester.status();
}

}  // namespace cli
