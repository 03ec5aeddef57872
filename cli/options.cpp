/*
 * Turns the argument list into Options in the style of getopt_long: ParseOptions separates files
 * from options, looks each option up in kOptions by long name, unique abbreviation or short
 * letter, and hands it with its value to Reader, which stores it and refuses repeats of the data
 * or key options. Once every argument is read, CheckCombination applies the rules between options
 * and fills in the default algorithm. The first error found is written to the result's error text
 * and parsing stops there.
 */
#include "options.h"

#include <cctype>

#include "engine/calculation/algorithm_names.h"
#include "engine/calculation/hasher.h"
#include "engine/calculation/hex_decode.h"

namespace cli {

namespace {

enum class Key {
    Algorithm,
    Tag,
    Recursive,
    FollowLinks,
    Binary,
    Text,
    Zero,
    String,
    Hex,
    Hmac,
    HmacHex,
    Check,
    Quiet,
    Status,
    IgnoreMissing,
    Strict,
    Warn,
    List,
    Help,
    Version,
};

struct OptionDefinition {
    const char* longName;
    char shortName;  // 0: none
    bool takesValue;
    Key key;
};

// Short letters are unique in the table, so FindShort's first match is the only one; long names
// decide abbreviations: --stri matches both string and strict and is ambiguous, while --strin
// selects string.
constexpr OptionDefinition kOptions[] = {
    {"algorithm", 'a', true, Key::Algorithm},
    {"tag", 0, false, Key::Tag},
    {"recursive", 'r', false, Key::Recursive},
    {"follow-links", 'L', false, Key::FollowLinks},
    {"binary", 'b', false, Key::Binary},
    {"text", 't', false, Key::Text},
    {"zero", 'z', false, Key::Zero},
    {"string", 0, true, Key::String},
    {"hex", 0, true, Key::Hex},
    {"hmac", 0, true, Key::Hmac},
    {"hmac-hex", 0, true, Key::HmacHex},
    {"check", 'c', false, Key::Check},
    {"quiet", 0, false, Key::Quiet},
    {"status", 0, false, Key::Status},
    {"ignore-missing", 0, false, Key::IgnoreMissing},
    {"strict", 0, false, Key::Strict},
    {"warn", 'w', false, Key::Warn},
    {"list", 0, false, Key::List},
    {"help", 'h', false, Key::Help},
    {"version", 0, false, Key::Version},
};

// An exact long name, else the one option it is an abbreviation of.
const OptionDefinition* FindLong(std::string_view name, std::string* error) {
    const OptionDefinition* found = nullptr;
    int prefixMatches = 0;
    for (const OptionDefinition& option : kOptions) {
        const std::string_view candidate = option.longName;
        // An exact name wins before any prefix is counted, so --hmac is not ambiguous with
        // --hmac-hex.
        if (candidate == name) return &option;
        if (candidate.substr(0, name.size()) == name) {
            found = &option;
            ++prefixMatches;
        }
    }
    // With several prefixes the error says ambiguous: --h matches help, hex, hmac and hmac-hex. An
    // empty name, from --=x, is a prefix of every option.
    if (prefixMatches == 1) return found;
    *error = std::string(prefixMatches == 0 ? "unrecognized" : "ambiguous") + " option '--" +
             std::string(name) + "'";
    return nullptr;
}

const OptionDefinition* FindShort(char name) {
    for (const OptionDefinition& option : kOptions) {
        if (option.shortName == name) return &option;
    }
    return nullptr;
}

// Writes each applied option into the caller's Options, which it only refers to, so the Options
// must outlive the Reader.
class Reader {
public:
    explicit Reader(Options* options) : options_(*options) {}

    // Returns false with the error text set when a value is rejected; flags just set their field.
    bool Apply(const OptionDefinition& option, const std::string& value, std::string* error) {
        switch (option.key) {
            case Key::Algorithm:
                return ParseAlgorithmList(value, &options_.algorithms, error);
            case Key::Tag:
                options_.tag = true;
                return true;
            case Key::Recursive:
                options_.recursive = true;
                return true;
            case Key::FollowLinks:
                options_.followLinks = true;
                return true;
            case Key::Binary:
                options_.binary = true;
                return true;
            // binary stays unset until -b or -t is given; the last of the two wins, and
            // CheckCombination tells unset apart from false.
            case Key::Text:
                options_.binary = false;
                return true;
            case Key::Zero:
                options_.zero = true;
                return true;
            case Key::String:
                return SetData(&options_.string, value, error);
            // The hex error is prefixed with the option so the position in it reads against the
            // right argument.
            case Key::Hex: {
                std::vector<std::uint8_t> bytes;
                if (!ParseHexArgument(value, &bytes, error)) {
                    *error = "--hex: " + *error;
                    return false;
                }
                return SetData(&options_.hex, std::move(bytes), error);
            }
            case Key::Hmac:
                // The key is the argument's own bytes, taken as they stand.
                return SetKey(std::vector<std::uint8_t>(value.begin(), value.end()), error);
            case Key::HmacHex: {
                std::vector<std::uint8_t> bytes;
                if (!ParseHexArgument(value, &bytes, error)) {
                    *error = "--hmac-hex: " + *error;
                    return false;
                }
                return SetKey(std::move(bytes), error);
            }
            case Key::Check:
                return SetCommand(Command::Check);
            case Key::Quiet:
                options_.quiet = true;
                return true;
            case Key::Status:
                options_.status = true;
                return true;
            case Key::IgnoreMissing:
                options_.ignoreMissing = true;
                return true;
            case Key::Strict:
                options_.strict = true;
                return true;
            case Key::Warn:
                options_.warn = true;
                return true;
            case Key::List:
                return SetCommand(Command::List);
            case Key::Help:
                return SetCommand(Command::Help);
            case Key::Version:
                return SetCommand(Command::Version);
        }
        return true;
    }

private:
    // --help and --version win over anything else; otherwise the last command.
    bool SetCommand(Command command) {
        // Example: --help --check stays Help, while --check --list ends as List.
        if (options_.command != Command::Help && options_.command != Command::Version) {
            options_.command = command;
        }
        return true;
    }

    template <class T>
    bool SetData(std::optional<T>* slot, T value, std::string* error) {
        // Either slot being set refuses the second value, so --string twice fails just as --string
        // with --hex does.
        if (options_.string || options_.hex) {
            *error = "give only one --string or --hex";
            return false;
        }
        *slot = std::move(value);
        return true;
    }

    bool SetKey(std::vector<std::uint8_t> key, std::string* error) {
        // A second key is refused whether it came from --hmac or --hmac-hex.
        if (options_.hmacKey) {
            *error = "give only one --hmac or --hmac-hex";
            return false;
        }
        options_.hmacKey = std::move(key);
        return true;
    }

    Options& options_;
};

// Rules between options, once all are read.
bool CheckCombination(Options* options, std::string* error) {
    const bool checking = options->command == Command::Check;
    const bool hasData = options->string || options->hex;
    if (!checking) {
        // Each of these only changes how checking reports, so outside --check their presence is an
        // error; the first one set, in this order, is named.
        const std::pair<bool, const char*> checkOnly[] = {
            {options->quiet, "--quiet"},
            {options->status, "--status"},
            {options->ignoreMissing, "--ignore-missing"},
            {options->strict, "--strict"},
            {options->warn, "--warn"},
        };
        for (const auto& [given, name] : checkOnly) {
            if (given) {
                *error = std::string("the ") + name +
                         " option is meaningful only when verifying checksums";
                return false;
            }
        }
    }
    // When several forbidden options are present in check mode, the message names the first of
    // tag, recursive and follow-links, and --string/--hex only when none of those is set.
    if (checking && (options->tag || hasData || options->recursive || options->followLinks)) {
        *error = std::string("the ") +
                 (options->tag           ? "--tag"
                  : options->recursive   ? "--recursive"
                  : options->followLinks ? "--follow-links"
                                         : "--string/--hex") +
                 " option is meaningless when verifying checksums";
        return false;
    }
    // By here a set --follow-links means not checking, since check mode has already refused it
    // above.
    if (options->followLinks && !options->recursive) {
        *error = "the --follow-links option is meaningful only with --recursive";
        return false;
    }
    if (checking && options->binary.has_value()) {
        *error = "the --binary and --text options are meaningless when verifying checksums";
        return false;
    }
    // binary == false holds only when -t was the last of -b and -t given; an unset binary compares
    // unequal, so --tag alone passes.
    if (options->tag && options->binary == false) {
        *error = "--tag does not support --text mode";
        return false;
    }
    // Example: --string abc file.txt is refused, as is --hex 00 -r.
    if (hasData && (!options->files.empty() || options->recursive)) {
        *error = "--string and --hex take no files";
        return false;
    }
    // The SHA-256 default is added only for digesting and only after the checks above, so the HMAC
    // loop below covers it too.
    if (options->command == Command::Digest && options->algorithms.empty()) {
        options->algorithms.push_back(&digest::Sha256Algorithm);
    }
    if (options->hmacKey) {
        for (const digest::AlgorithmDescription* algorithm : options->algorithms) {
            if (!engine::AcceptsHmac(*algorithm)) {
                *error = std::string("HMAC is not defined for ") + algorithm->commandName;
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// Names are appended to whatever earlier -a options left, with no removal of duplicates: -a sha256
// -a sha256 yields two entries.
bool ParseAlgorithmList(std::string_view list,
                        std::vector<const digest::AlgorithmDescription*>* algorithms,
                        std::string* error) {
    // all is recognised only as the whole value; all,sha1 passes all to FindByName like any other
    // name.
    if (list == "all") {
        algorithms->insert(algorithms->end(), engine::ListedAlgorithms.begin(),
                           engine::ListedAlgorithms.end());
        return true;
    }
    while (true) {
        const std::size_t comma = list.find(',');
        // substr with npos takes the rest, so the last name needs no trailing comma; each piece,
        // including an empty one between two commas, goes to FindByName.
        const std::string_view name = list.substr(0, comma);
        const digest::AlgorithmDescription* algorithm = engine::FindByName(name);
        if (algorithm == nullptr) {
            *error = "unknown algorithm '" + std::string(name) + "' (--list shows them)";
            return false;
        }
        algorithms->push_back(algorithm);
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

bool ParseHexArgument(std::string_view text, std::vector<std::uint8_t>* bytes, std::string* error) {
    std::string digits;
    digits.reserve(text.size());
    // Positions count from 1 over the text as given, spaces included: in 0a 1g the g is reported
    // at position 5.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            *error = "'" + std::string(1, c) + "' at position " + std::to_string(i + 1) +
                     " is not a hex digit";
            return false;
        }
        digits += c;
    }
    // Spaces only separate digits, so de ad gives two bytes, while abc fails with three digits.
    if (digits.size() % 2 != 0) {
        *error = "odd number of hex digits (" + std::to_string(digits.size()) + ")";
        return false;
    }
    bytes->resize(digits.size() / 2);
    engine::HexDecode(bytes->data(), digits.data(), std::uint32_t(digits.size()));
    return true;
}

// Walks the arguments once with an index, since an option's value may consume the following
// argument.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    Options& options = parsed.options;
    std::string& error = parsed.error;
    Reader reader(&options);

    bool onlyFiles = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone - is kept as a file name, which OpenInput opens as standard input; so is any
        // argument after --, even one starting with -.
        if (onlyFiles || argument.size() < 2 || argument[0] != '-') {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        // The value of an option comes after '=' (long), attached (short) or next.
        auto takeValue = [&](std::optional<std::string> attached,
                             const std::string& shownName) -> std::optional<std::string> {
            if (attached) return attached;
            // A separate value is taken even when it looks like an option: -a --tag uses --tag as
            // the algorithm list. The index moves past it so the loop does not read it again.
            if (i + 1 < arguments.size()) return arguments[++i];
            error = "option '" + shownName + "' requires an argument";
            return std::nullopt;
        };
        if (argument[1] == '-') {
            const std::size_t equals = argument.find('=');
            const std::string name =
                argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const OptionDefinition* option = FindLong(name, &error);
            if (option == nullptr) return parsed;
            std::string value;
            if (option->takesValue) {
                std::optional<std::string> attached;
                if (equals != std::string::npos) attached = argument.substr(equals + 1);
                const auto given = takeValue(attached, std::string("--") + option->longName);
                if (!given) return parsed;
                value = *given;
            } else if (equals != std::string::npos) {
                error = std::string("option '--") + option->longName + "' doesn't allow an argument";
                return parsed;
            }
            if (!reader.Apply(*option, value, &error)) return parsed;
            continue;
        }
        // Short letters may be clustered: -rL applies both, and -ra sha1 sets recursive, then
        // takes sha1 as the algorithm list.
        for (std::size_t k = 1; k < argument.size(); ++k) {
            const OptionDefinition* option = FindShort(argument[k]);
            if (option == nullptr) {
                error = std::string("invalid option -- '") + argument[k] + "'";
                return parsed;
            }
            std::string value;
            if (option->takesValue) {
                std::optional<std::string> attached;
                if (k + 1 < argument.size()) attached = argument.substr(k + 1);
                const auto given = takeValue(attached, std::string("-") + argument[k]);
                if (!given) return parsed;
                value = *given;
                // An attached value such as -asha1 uses up the rest of the cluster, so the loop
                // ends here.
                k = argument.size();
            }
            if (!reader.Apply(*option, value, &error)) return parsed;
        }
    }
    // Runs only when every argument was read without error; its result is not returned separately,
    // and any message it sets lands in parsed.error.
    CheckCombination(&options, &error);
    return parsed;
}

}  // namespace cli
