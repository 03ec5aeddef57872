// The main window's settings as the registry holds them: the value names, the
// forms they are written in and the rules that read them back. Plain text
// work, without Windows.
#ifndef QUANDREL_UI_SETTINGS_VALUES_H
#define QUANDREL_UI_SETTINGS_VALUES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

constexpr char kSettingsSection[] = "Settings";
constexpr char kWindowRectValue[] = "WndRect";
constexpr char kCheckBoxesValue[] = "CheckBoxes";
constexpr char kComboBoxesValue[] = "ComboBoxes";
// The row of any other algorithm: its tick, and its algorithm by the console
// program's name for it, which stays the same across versions.
constexpr char kOtherCheckBoxValue[] = "OtherCheckBox";
constexpr char kOtherAlgorithmValue[] = "OtherAlgorithm";
// The verification window: its rectangle (as WndRect) and its column widths.
constexpr char kVerifyWindowRectValue[] = "VerifyWndRect";
constexpr char kVerifyColumnsValue[] = "VerifyColumns";
// The DPI each window's rectangle (and the verification window's column
// widths) were written at; see ReadStoredDpi.
constexpr char kWindowDpiValue[] = "WndDpi";
constexpr char kVerifyWindowDpiValue[] = "VerifyWndDpi";
// The algorithm of checksum files for folders, by its console name too.
constexpr char kFolderAlgorithmValue[] = "FolderAlgorithm";
// Once written instead of a rectangle for a window closed maximised; read as
// no rectangle.
constexpr char kMaximizedText[] = "maximized";

// The HMAC box, then the thirteen algorithm boxes in selection order.
constexpr std::size_t kStoredCheckBoxCount = 14;
using StoredCheckBoxes = std::array<bool, kStoredCheckBoxCount>;

// A window rectangle in screen pixels.
struct StoredRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The selected indexes of the data-format and the key-format list.
struct StoredFormats {
    int dataFormat = 0;
    int keyFormat = 0;
};

// Removes trailing white space (blank, tab, line feed, vertical tab, form feed,
// carriage return).
void TrimTrailingWhiteSpace(std::string& text);

// Removes every blank: hex digits typed in groups.
void RemoveSpaces(std::string& text);

// The decimal number at the start of `text`: leading white space and one sign
// are skipped, reading stops at the first character that is not a digit, and
// no digit gives 0. A number beyond the 32-bit range is clamped to it.
std::int32_t LeadingInteger(const std::string& text);

// "t:<top>b:<bottom>l:<left>r:<right>".
std::string FormatWindowRect(const StoredRect& rect);
// Reads up to four numbers from the end, each after the last remaining colon:
// right, left, bottom, top; the one-letter tags before the colons are not
// examined. Fields without a number, an empty text and "maximized" give 0.
StoredRect ReadWindowRect(std::string value);
// A rectangle worth moving the window to: not empty, and not far off to the
// left or top (where minimised windows are parked).
bool IsUsableWindowRect(const StoredRect& rect);

// One digit per box, 1 ticked and 0 not.
std::string FormatCheckBoxes(const StoredCheckBoxes& boxes);
// Exactly fourteen characters (after trailing white space) tick the boxes that
// hold '1' and untick the others; any other length gives nothing.
std::optional<StoredCheckBoxes> ReadCheckBoxes(std::string value);

// "1" ticked, "0" not.
std::string FormatCheckBox(bool ticked);
// Ticked for "1" (after trailing white space); anything else, the empty text
// of a missing value included, is unticked.
bool ReadCheckBox(std::string value);

// The console name of engine::OtherAlgorithms[index].
std::string FormatOtherAlgorithm(int index);
// The index in engine::OtherAlgorithms of the algorithm named (in any letter
// case, trailing white space dropped); 0, the first, for a missing or unknown
// name or one of an algorithm with a row of its own.
int ReadOtherAlgorithm(std::string value);

// The console name of engine::ListedAlgorithms[index].
std::string FormatFolderAlgorithm(int index);
// The index in engine::ListedAlgorithms of the algorithm named (in any letter
// case, trailing white space dropped); SHA-256's for a missing or unknown name.
int ReadFolderAlgorithm(std::string value);

// The two indexes, each as a decimal number (-1 for a list without selection).
std::string FormatComboBoxes(const StoredFormats& formats);
// Exactly two characters (after trailing white space): each one's distance
// from '0'. Any other length gives nothing.
std::optional<StoredFormats> ReadComboBoxes(std::string value);

// Column widths in pixels, comma-separated: "260,80,160".
std::string FormatColumnWidths(const std::vector<int>& widths);
// Exactly `count` numbers, each from 1 to 10000 (after trailing white space);
// anything else gives nothing.
std::optional<std::vector<int>> ReadColumnWidths(std::string value, std::size_t count);

}  // namespace ui

#endif
