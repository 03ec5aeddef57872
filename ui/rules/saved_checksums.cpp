/*
 * Turns the shown digests into a checksum file. WritesTaggedLines and ProposedExtension apply one
 * rule: a single non-HMAC digest keeps its algorithm's own form, and anything else is tagged and
 * gets "hash". ChecksumFileText writes one engine line per digest, in the form the target path
 * selects.
 */
#include "saved_checksums.h"

#include "engine/checksum_files/checksum_list.h"
#include "engine/checksum_files/formats/checksum_format.h"

namespace ui {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    // Compares only the last end.size() characters, with ASCII letters folded, so "SUMS.HASH" ends
    // in ".hash".
    text.remove_prefix(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (Lower(text[i]) != Lower(end[i])) return false;
    }
    return true;
}

}  // namespace

bool WritesTaggedLines(const std::vector<ShownDigest>& digests, bool hmac,
                       std::string_view checksumFilePath) {
    return digests.size() != 1 || hmac ||
           EndsWithIgnoringCase(checksumFilePath, std::string(".") + kTaggedChecksumsExtension);
}

bool ChecksumFileText(const std::vector<ShownDigest>& digests, std::string_view name, bool tagged,
                      bool hmac, std::string_view checksumFilePath, std::string* text,
                      std::string* refusal, engine::LineStyle style) {
    const engine::LineForm form = engine::FileLineForm(checksumFilePath, tagged);
    text->clear();
    for (const ShownDigest& shown : digests) {
        engine::LineToWrite entry{shown.algorithm, name, shown.hex};
        entry.hmac = hmac;
        std::string line;
        // A refused line clears the text gathered so far, so a failure never leaves a partial file
        // body; the writer fills in the refusal.
        if (!engine::WriteChecksumLine(entry, form, style, &line, refusal)) {
            text->clear();
            return false;
        }
        *text += line;
    }
    return true;
}

std::string ProposedExtension(const std::vector<ShownDigest>& digests, bool hmac) {
    if (digests.size() == 1 && !hmac) return engine::ChecksumFileExtension(*digests[0].algorithm);
    return kTaggedChecksumsExtension;
}

}  // namespace ui
