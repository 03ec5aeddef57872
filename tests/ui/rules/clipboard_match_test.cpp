// The rule that marks a result box: which clipboard texts stand for a digest.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "ui/rules/clipboard_match.h"

namespace {

// The SHA-256 digest of "abc".
const char kSha256Abc[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

struct Case {
    const char* name;
    std::string result;
    std::string clipboard;
    bool matches;
};

// Accepted: the digest alone after trimming, in any letter case; one sha256sum line with two
// blanks or " *" before the name and an optional leading backslash; one BSD line "ALGORITHM (name)
// = digest". Rejected: other, longer or shorter hex, a single blank, two lines, surrounding text,
// and an empty result even against an empty clipboard. The CRC-32 case shows the length is not
// fixed at 64.
TEST(ClipboardMatch, TheDigestAloneOrInOneChecksumLine) {
    const std::string sha = kSha256Abc;
    std::string upper = sha;
    // The cast to unsigned char keeps toupper's argument in its valid range.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    const Case cases[] = {
        {"the same text", sha, sha, true},
        {"upper case with blanks around", sha, "  \t" + upper + " \r\n", true},
        {"sha256sum, text mode", sha, sha + "  abc.txt\n", true},
        {"sha256sum, binary mode", sha, sha + " *abc.txt", true},
        {"sha256sum, an escaped name", sha, "\\" + sha + "  a\\\\b.txt", true},
        {"sha256sum, a name with blanks", sha, sha + "  my file (1).txt", true},
        {"BSD style", sha, "SHA256 (abc.txt) = " + upper, true},
        {"BSD style, a name with ' = '", sha, "SHA256 (a = b.txt) = " + sha, true},
        {"another digest", sha, std::string(64, '0'), false},
        {"a longer digest that begins with it", sha, sha + "00", false},
        {"the digest cut short", sha, sha.substr(0, 63), false},
        {"a word", sha, "hello", false},
        {"two checksum lines", sha, sha + "  abc.txt\n" + sha + "  def.txt", false},
        {"one blank between digest and name", sha, sha + " abc.txt", false},
        {"no name after the blanks", sha, sha + "  ", true},  // trimmed: the digest alone
        {"BSD style without the parentheses", sha, "SHA256 abc.txt = " + sha, false},
        {"BSD style without an algorithm", sha, "(abc.txt) = " + sha, false},
        {"the digest inside a sentence", sha, "The digest is " + sha + ".", false},
        {"an empty result", "", "", false},
        {"an empty result, blanks on the clipboard", "", "   ", false},
        {"a CRC-32", "352441c2", "352441C2", true},
    };
    // SCOPED_TRACE adds each case's name to any failing expectation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::MatchesClipboard(c.result, c.clipboard), c.matches);
    }
}

}  // namespace
