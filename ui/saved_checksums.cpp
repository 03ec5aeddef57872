/*
 * Builds the names, line text and extension used when shown digests are saved as a checksum file.
 * NameInChecksumFile gives the name a line should carry: relative to the checksum file's folder,
 * with forward slashes, when the file lies below that folder, and the whole path otherwise.
 * WritesTaggedLines chooses between tagged lines and the algorithm's own line format.
 * ChecksumFileText then writes one line per digest in that form, and ProposedExtension suggests
 * the extension that matches the same choice.
 */
#include "saved_checksums.h"

#include "engine/checksum_line.h"
#include "engine/checksum_list.h"

namespace ui {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The length of the folder part, with its last separator.
std::size_t FolderLength(std::string_view path) {
    // Scans from the end so the last separator or drive colon decides; "C:\sums\a.md5" gives 8,
    // the length of "C:\sums\".
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1]) || path[i - 1] == ':') return i;
    }
    // A bare name has no folder part.
    return 0;
}

// Either slash matches either slash, and letters match ignoring ASCII case, as Windows paths
// compare.
bool SameName(char a, char b) { return (IsSeparator(a) && IsSeparator(b)) || Lower(a) == Lower(b); }

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    text.remove_prefix(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (Lower(text[i]) != Lower(end[i])) return false;
    }
    return true;
}

}  // namespace

std::string NameInChecksumFile(std::string_view filePath, std::string_view checksumFilePath) {
    const std::size_t folder = FolderLength(checksumFilePath);
    // The file's path must be strictly longer than the folder prefix, so some name is left after
    // it.
    bool below = folder > 0 && filePath.size() > folder;
    for (std::size_t i = 0; below && i < folder; ++i) {
        below = SameName(filePath[i], checksumFilePath[i]);
    }
    // Files outside the checksum file's folder keep their path as given.
    if (!below) return std::string(filePath);
    std::string name(filePath.substr(folder));
    for (char& c : name) {
        // "C:\sums\sub\x.bin" listed in "C:\sums\list.md5" becomes "sub/x.bin".
        if (c == '\\') c = '/';
    }
    return name;
}

bool WritesTaggedLines(const std::vector<ShownDigest>& digests, bool hmac,
                       std::string_view checksumFilePath) {
    // Tagged lines are used for zero or several digests, for HMAC, or when the target already has
    // the tagged extension, case ignored.
    return digests.size() != 1 || hmac ||
           EndsWithIgnoringCase(checksumFilePath, std::string(".") + kTaggedChecksumsExtension);
}

std::string ChecksumFileText(const std::vector<ShownDigest>& digests, std::string_view name,
                             bool tagged, bool hmac) {
    std::string text;
    for (const ShownDigest& shown : digests) {
        if (tagged) {
            // HMAC digests carry "HMAC-" before the algorithm's tag.
            const std::string tag = (hmac ? "HMAC-" : "") + std::string(shown.algorithm->tag);
            text += engine::TaggedLine(tag, name, shown.hex, engine::LineStyle{});
        } else {
            text += engine::ChecksumFileLine(*shown.algorithm, name, shown.hex);
        }
    }
    return text;
}

std::string ProposedExtension(const std::vector<ShownDigest>& digests, bool hmac) {
    // Only one plain digest proposes its algorithm's own extension; the size test comes first, so
    // digests[0] is read only when it exists.
    if (digests.size() == 1 && !hmac) return engine::ChecksumFileExtension(*digests[0].algorithm);
    return kTaggedChecksumsExtension;
}

}  // namespace ui
