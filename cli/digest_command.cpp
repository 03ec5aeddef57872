// Digesting files, standard input, a text or hex bytes, and printing one line
// per input (or per algorithm).
#include "commands.h"
#include "format.h"
#include "engine/digest_stream.h"
#include "messages.h"
#include "tree_walk.h"
#include "platform.h"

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
        for (const auto& digest : digests_) engine::Feed(*digest, bytes.data(), bytes.size());
        PrintResults(name);
    }

    // A name on the command line: a file, "-" or a directory.
    void Argument(const std::string& name) { File(name, name != "-"); }

private:
    // Opening first tells a directory apart with no extra call for a file.
    void File(const std::string& name, bool mayBeDirectory) {
        engine::FileReader input;
        const bool opened = OpenInput(name, input) == engine::StatusSuccess;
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
            Fail(name, input.Error().reason);
            return;
        }
        if (!DigestInput(input, name, digests_, progress_)) {
            Fail(name, input.Error().reason);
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
            const std::string hex = engine::HexDigest(*digests_[i]);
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
            digests.push_back(engine::MakeHmacHasher(*algorithm, key.data(), key.size()));
        } else {
            digests.push_back(engine::MakeHasher(*algorithm));
        }
    }
    return digests;
}

int OpenInput(const std::string& name, engine::FileReader& input) {
    if (name == "-") {
        input.OpenStandardInput();
        return engine::StatusSuccess;
    }
    return input.OpenUtf8(name.c_str());
}

bool DigestInput(engine::FileReader& input, std::string_view name, const DigestSet& digests,
                 Progress& progress) {
    std::vector<engine::Hasher*> hashers;
    for (const auto& digest : digests) hashers.push_back(digest.get());
    progress.Start(name, input.HasSize() ? std::int64_t(input.Size()) : -1);
    const int status = engine::DigestStream(input, hashers, [&progress](std::uint64_t done,
                                                                         std::uint64_t) {
        progress.Reached(std::int64_t(done));
        return true;
    });
    progress.Finish();
    return status == engine::StatusSuccess;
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
