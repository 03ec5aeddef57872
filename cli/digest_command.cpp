// Digesting files, standard input, a text or hex bytes, and printing one line
// per input (or per algorithm).
#include "commands.h"
#include "engine/calculation/digest_stream.h"
#include "engine/calculation/parallel_pass.h"
#include "engine/checksum_files/formats/checksum_format.h"
#include "engine/files/folders.h"
#include "engine/files/tree_walk.h"
#include "format.h"
#include "messages.h"
#include "ordered_work.h"
#include "platform.h"

namespace cli {

namespace {

class Digester {
public:
    explicit Digester(const Options& options)
        : options_(options),
          digests_(MakeDigests(options.algorithms, options)),
          progress_(IsTerminal(Stream::Err)),
          work_(WorkersForFiles()) {}

    // Waits for the files still being digested and reports them.
    int Finish() {
        work_.Drain();
        return status_;
    }

    void Bytes(const std::vector<std::uint8_t>& bytes, const std::string& name) {
        for (const auto& digest : digests_) engine::Feed(*digest, bytes.data(), bytes.size());
        PrintResults(name, digests_);
    }

    // A name on the command line: a file, "-" or a directory.
    void Argument(const std::string& name) { File(name, name != "-"); }

private:
    void File(const std::string& name, bool mayBeDirectory) {
        if (name == "-") {
            work_.Drain();
            engine::FileReader input;
            OpenInput(name, input);
            Digest(name, input);
            return;
        }
        if (mayBeDirectory && engine::KindOf(name) == engine::PathKind::Directory) {
            if (options_.recursive) {
                Tree(name);
            } else {
                Fail(name, "Is a directory");
            }
            return;
        }
        // Opened and, when it fits one chunk, digested on a worker beside the
        // next files; its line still comes in order. A larger file takes every
        // core in one pass of its own, with its progress, when its turn comes.
        struct Job {
            std::unique_ptr<engine::FileReader> input = std::make_unique<engine::FileReader>();
            DigestSet digests;
            bool opened = false, large = false, digested = false;
            std::string reason;
        };
        auto job = std::make_shared<Job>();
        job->digests = MakeDigests(options_.algorithms, options_);
        work_.Add(
            [job, name] {
                engine::FileReader& input = *job->input;
                job->opened = OpenInput(name, input) == engine::StatusSuccess;
                if (!job->opened) {
                    job->reason = input.Error().reason;
                    return;
                }
                if (input.IsDirectory()) {
                    job->reason = "Is a directory";
                    return;
                }
                job->large = !input.HasSize() || input.Size() >= engine::kPassChunkSize;
                if (job->large) return;
                std::vector<engine::Hasher*> hashers;
                for (const auto& digest : job->digests) hashers.push_back(digest.get());
                job->digested = engine::DigestStream(input, hashers) == engine::StatusSuccess;
                if (!job->digested) job->reason = input.Error().reason;
                job->input.reset();  // closed here, not on the reporting thread
            },
            [this, job, name] {
                if (job->large) {
                    Digest(name, *job->input);
                } else if (job->digested) {
                    PrintResults(name, job->digests);
                } else {
                    FailNow(name, job->reason);
                }
            });
    }

    // On this thread, with the progress line.
    void Digest(const std::string& name, engine::FileReader& input) {
        if (!DigestInput(input, name, digests_, progress_)) {
            FailNow(name, input.Error().reason);
            digests_ = MakeDigests(options_.algorithms, options_);
            return;
        }
        PrintResults(name, digests_);
    }

    // Regular files only; special files and links leading back are reported
    // but are not failures.
    void Tree(const std::string& directory) {
        engine::TreeVisitor visitor;
        visitor.file = [this](const std::string& path) { File(path, false); };
        visitor.failed = [this](const std::string& path, const std::string& reason) {
            Fail(path, reason);
        };
        visitor.skipped = [this](const std::string& path, const std::string& reason) {
            work_.Add(nullptr, [path, reason] { ReportError(Quoted(path) + ": " + reason); });
        };
        engine::WalkTree(
            directory, visitor,
            options_.followLinks ? engine::FolderLinks::All : engine::FolderLinks::InsideTree);
    }

    // One line per algorithm in the form the engine's formats give: GNU
    // lines, or tagged ones for --tag and several algorithms; XXH3 as
    // xxhsum -H3 writes it.
    void PrintResults(const std::string& name, const DigestSet& digests) {
        const bool tagged = options_.tag || options_.algorithms.size() > 1;
        const engine::LineStyle style{
            kNameRule, options_.zero ? engine::LineEnd::Nul : engine::LineEnd::Newline};
        std::string lines;
        for (std::size_t i = 0; i < digests.size(); ++i) {
            const std::string hex = engine::HexDigest(*digests[i]);
            engine::LineToWrite entry{options_.algorithms[i], name, hex};
            entry.hmac = options_.hmacKey.has_value();
            entry.binary = options_.binary.value_or(false);
            std::string line, refusal;
            if (!engine::WriteChecksumLine(
                    entry, tagged ? engine::LineForm::Tagged : engine::LineForm::Plain, style,
                    &line, &refusal)) {
                FailNow(name, refusal);
                return;
            }
            lines += line;
        }
        Print(lines);
    }

    // In order with the files being digested.
    void Fail(const std::string& name, const std::string& reason) {
        work_.Add(nullptr, [this, name, reason] { FailNow(name, reason); });
    }

    void FailNow(const std::string& name, const std::string& reason) {
        ReportError(Quoted(name) + ": " + reason);
        status_ = kExitFailure;
    }

    const Options& options_;
    DigestSet digests_;
    Progress progress_;
    int status_ = kExitSuccess;
    OrderedWork work_;  // last: its workers end before the rest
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
    const int status =
        engine::DigestStream(input, hashers, [&progress](std::uint64_t done, std::uint64_t) {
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
    return digester.Finish();
}

}  // namespace cli
