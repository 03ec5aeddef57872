// Calculator::Run with fuzzed formats (any integer), selections, HMAC flag,
// data and key, against a model of its rules: the status; either exactly 13
// entries appended after what the list held, or nothing; each entry the
// row's lower-case digest or HMAC of the data, or empty when the algorithm
// is not selected or offers no HMAC.
// File data comes from a file of this run's own folder, or names a missing
// file, a file in a missing folder, or the folder itself.
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "digest/digest.h"
#include "digest/core/hmac.h"
#include "engine/calculation/calculator.h"
#include "fuzz_support.h"

namespace {

using digest::AlgorithmId;
using engine::SelectableAlgorithmCount;

// The selectable algorithms in selection order: their table rows and
// whether they offer HMAC.
struct Selectable {
    AlgorithmId id;
    bool offersHmac;
};

const Selectable kSelectable[SelectableAlgorithmCount] = {
    {digest::id::Md5, true},       {digest::id::Md4, true},      {digest::id::Sha1, true},
    {digest::id::Sha256, true},    {digest::id::Sha384, true},   {digest::id::Sha512, true},
    {digest::id::Ripemd160, true}, {digest::id::Panama, true},   {digest::id::Tiger, true},
    {digest::id::Md2, false},      {digest::id::Adler32, false}, {digest::id::Crc32, false},
    {digest::id::Edonkey, false},
};

// A folder of this run's own, removed at the end of the run, with one file
// in it.
class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/quandrel-run-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        path = pattern;
        file = path + "/data.bin";
    }
    ~Folder() {
        std::remove(file.c_str());
        rmdir(path.c_str());
    }
    void Write(const std::string& bytes) const {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        const bool written =
            out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (out == nullptr || std::fclose(out) != 0 || !written) std::abort();
    }

    std::string path;
    std::string file;
};

Folder& OwnFolder() {
    static Folder folder;
    return folder;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of an even number of hex digits, or nothing.
bool DecodeHex(const std::string& text, std::string* bytes) {
    if (text.size() % 2 != 0) return false;
    bytes->clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = DigitValue(text[i]), low = DigitValue(text[i + 1]);
        if (high < 0 || low < 0) return false;
        *bytes += char(high << 4 | low);
    }
    return true;
}

// Hex digits of random bytes in random case, or any text: a C string either way.
std::string MaybeHex(FuzzedDataProvider& input) {
    std::string text = input.ConsumeRandomLengthString(300);
    if (input.ConsumeIntegralInRange(0, 3) != 0) {
        const std::string bytes = text;
        text.clear();
        for (char c : bytes) {
            const bool upper = input.ConsumeBool();
            text += fuzzsupport::Hex(&c, 1, upper);
        }
    }
    return text.substr(0, text.find('\0'));
}

int AnyOrUsual(FuzzedDataProvider& input, int usualLast) {
    return input.ConsumeIntegralInRange(0, 7) == 0 ? input.ConsumeIntegral<int>()
                                                   : input.ConsumeIntegralInRange(0, usualLast);
}

std::string PlainHex(AlgorithmId id, const std::string& data) {
    std::string text(2 * digest::AlgorithmTable[id].digestSize + 1, '\0');
    digest::AlgorithmTable[id].CalculateHex(&text[0], data.data(), std::uint32_t(data.size()), 0);
    text.pop_back();
    return text;
}

std::string HmacHex(AlgorithmId id, const std::string& key, const std::string& data) {
    std::string text(2 * digest::AlgorithmTable[id].digestSize + 1, '\0');
    if (digest::HmacCalculateHex(id, &text[0], data.data(), std::uint32_t(data.size()), key.data(),
                                 std::uint32_t(key.size()), 0) != 1) {
        std::abort();
    }
    text.pop_back();
    return text;
}

// A request, and what the rules say Run makes of it.
struct Case {
    int dataFormat;
    int hmac;
    int keyFormat;
    unsigned char selection[SelectableAlgorithmCount];
    std::string data;  // the two strings Run is given
    std::string key;

    int status = engine::StatusSuccess;
    std::string message;  // the bytes digested
    std::string keyBytes;
};

Case MakeCase(FuzzedDataProvider& input) {
    Case c;
    c.dataFormat = AnyOrUsual(input, 2);
    c.hmac = AnyOrUsual(input, 1);
    c.keyFormat = AnyOrUsual(input, 1);
    // Not selected, selected as the window does, or any other non-zero byte.
    for (unsigned char& s : c.selection) {
        const int kind = input.ConsumeIntegralInRange(0, 2);
        s = kind == 0 ? 0 : kind == 1 ? 1 : input.ConsumeIntegral<unsigned char>();
    }
    c.key = MaybeHex(input);

    // Broken hex is refused before anything else is looked at.
    c.keyBytes = c.key;
    if (c.hmac != 0 && c.keyFormat == engine::KeyHex && !DecodeHex(c.key, &c.keyBytes)) {
        c.status = engine::StatusInvalidHex;
    }
    if (c.dataFormat != engine::DataFile) {
        c.data = c.dataFormat == engine::DataHex ? MaybeHex(input)
                                                 : input.ConsumeRandomLengthString(4000);
        c.data = c.data.substr(0, c.data.find('\0'));
        c.message = c.data;
        if (c.dataFormat == engine::DataHex && !DecodeHex(c.data, &c.message)) {
            c.status = engine::StatusInvalidHex;
        }
        return c;
    }
    const Folder& folder = OwnFolder();
    int fileStatus = engine::StatusSuccess;
    switch (input.ConsumeIntegralInRange(0, 7)) {
        case 0:
            c.data = folder.file + ".missing";
            fileStatus = engine::StatusNotFound;
            break;
        case 1:
            c.data = folder.path + "/missing/data.bin";
            fileStatus = engine::StatusNotFound;
            break;
        case 2:
            c.data = folder.path;
            fileStatus = engine::StatusAccessDenied;
            break;
        default:
            c.data = folder.file;
            c.message = input.ConsumeRemainingBytesAsString();
            folder.Write(c.message);
    }
    if (c.status == engine::StatusSuccess) c.status = fileStatus;
    return c;
}

// Entry i: the digest or HMAC of algorithm i, or empty.
std::string ModelEntry(const Case& c, int i) {
    const Selectable& s = kSelectable[i];
    if (c.selection[i] == 0) return "";
    if (c.hmac == 0) return PlainHex(s.id, c.message);
    return s.offersHmac ? HmacHex(s.id, c.keyBytes, c.message) : "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::vector<std::string> earlier(input.ConsumeIntegralInRange(0, 2), "earlier");
    const Case c = MakeCase(input);

    engine::Calculator calculator;
    std::vector<std::string> results = earlier;
    const int status = calculator.Run(c.dataFormat, c.data.c_str(), c.hmac, c.keyFormat,
                                      c.key.c_str(), c.selection, results);

    const std::string where = "data format " + std::to_string(c.dataFormat) + ", HMAC " +
                              std::to_string(c.hmac) + ", key format " +
                              std::to_string(c.keyFormat) + ", data \"" + c.data.substr(0, 60) +
                              "\", key \"" + c.key.substr(0, 60) + '"';
    FUZZ_CHECK(status == c.status, where + ": status " + std::to_string(status) + ", model " +
                                       std::to_string(c.status));
    FUZZ_CHECK(std::equal(earlier.begin(), earlier.end(), results.begin()),
               where + ": earlier entries changed");
    const std::size_t appended = results.size() - earlier.size();
    if (c.status != engine::StatusSuccess) {
        FUZZ_CHECK(appended == 0, where + ": appended after a failure");
        return 0;
    }
    FUZZ_CHECK(appended == SelectableAlgorithmCount,
               where + ": " + std::to_string(appended) + " entries appended");
    for (int i = 0; i < SelectableAlgorithmCount; ++i) {
        const std::string& entry = results[earlier.size() + i];
        const std::string expected = ModelEntry(c, i);
        FUZZ_CHECK(entry == expected, where + ": entry " + std::to_string(i) + " \"" + entry +
                                          "\", model \"" + expected + '"');
    }
    return 0;
}
