// Checks the committed icon and bitmaps against what the resource script and
// the windows expect of them: their sizes and colour depths (picture controls
// take the bitmap's size), a well-formed uncompressed bottom-up layout, and
// only colours that the windows' colour maps replace where a bitmap has to
// blend with the system colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::uint32_t;  // 0xRRGGBB

// The colours the windows' colour maps replace; each case's allowed set is drawn from these four.
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kWhite = 0xffffff;
constexpr Rgb kSilver = 0xc0c0c0;
constexpr Rgb kTeal = 0x008080;

// Reads the whole file from the folder named by QUANDREL_RES_DIR; a file that cannot be opened
// yields no bytes, so the size assertions fail.
Bytes ReadResource(const std::string& name) {
    std::ifstream file(std::string(QUANDREL_RES_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Little-endian reads as BMP and ICO files store them; at() throws on a read past the end, so a
// truncated file fails the test instead of reading past the buffer.
std::uint32_t U16(const Bytes& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
std::int32_t S32(const Bytes& b, std::size_t at) { return std::int32_t(U32(b, at)); }

// A BITMAPINFOHEADER image with its colour table, as found at `at`.
struct Dib {
    std::int32_t width = 0;
    std::int32_t height = 0;  // as stored: doubled for icon images
    std::uint32_t bits = 0;
    std::vector<Rgb> palette;
    std::size_t pixelsAt = 0;
    std::size_t rowBytes = 0;
};

// Reads the 40-byte header at its fixed offsets, then the colour table after it; a colours-used
// field of zero means the full table of 2^bits entries, and any other value must equal that count,
// so only full tables pass.
Dib ReadDib(const Bytes& b, std::size_t at) {
    Dib dib;
    EXPECT_EQ(U32(b, at), 40u) << "header size";
    dib.width = S32(b, at + 4);
    dib.height = S32(b, at + 8);
    EXPECT_EQ(U16(b, at + 12), 1u) << "planes";
    dib.bits = U16(b, at + 14);
    EXPECT_EQ(U32(b, at + 16), 0u) << "compression";
    const std::uint32_t used = U32(b, at + 32);
    const std::uint32_t entries = used ? used : 1u << dib.bits;
    EXPECT_EQ(entries, 1u << dib.bits) << "colour table size";
    for (std::uint32_t k = 0; k < entries; ++k) {
        const std::size_t e = at + 40 + 4 * k;
        dib.palette.push_back(Rgb(b.at(e + 2)) << 16 | Rgb(b.at(e + 1)) << 8 | b.at(e));
    }
    dib.pixelsAt = at + 40 + 4 * entries;
    // Rows are padded to four bytes: 66 pixels at 4 bits are 264 bits, and (264 + 31) / 32 * 4
    // gives 36 bytes.
    dib.rowBytes = (std::size_t(dib.width) * dib.bits + 31) / 32 * 4;
    return dib;
}

// Collects the palette colours of the first `rows` rows, skipping row padding; pixels are packed
// from the most significant bits, so at 4 bits pixel 2 sits at bit 8, byte 1, shifted right by 8 -
// 4 - 0 = 4 to give the high nibble.
std::set<Rgb> ColoursUsed(const Bytes& b, const Dib& dib, std::int32_t rows) {
    std::set<Rgb> used;
    for (std::int32_t y = 0; y < rows; ++y) {
        for (std::int32_t x = 0; x < dib.width; ++x) {
            const std::size_t bit = std::size_t(x) * dib.bits;
            const std::uint8_t byte = b.at(dib.pixelsAt + y * dib.rowBytes + bit / 8);
            const unsigned index = (byte >> (8 - dib.bits - bit % 8)) & ((1u << dib.bits) - 1);
            used.insert(dib.palette.at(index));
        }
    }
    return used;
}

struct BitmapCase {
    const char* file;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t bits;
    std::set<Rgb> onlyColours;  // empty: any colours
};

void PrintTo(const BitmapCase& c, std::ostream* os) { *os << c.file; }

class BitmapTest : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapTest, HasTheSizeDepthAndColoursTheWindowsNeed) {
    const BitmapCase& c = GetParam();
    const Bytes b = ReadResource(c.file);
    ASSERT_GT(b.size(), 54u) << c.file;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), b.size()) << "file size field";
    const Dib dib = ReadDib(b, 14);
    EXPECT_EQ(dib.width, c.width);
    EXPECT_EQ(dib.height, c.height) << "positive height: stored bottom-up";
    EXPECT_EQ(dib.bits, c.bits);
    // The pixel offset must point right after the colour table, leaving no gap.
    EXPECT_EQ(U32(b, 10), dib.pixelsAt) << "pixel data offset";
    // An exact size leaves no trailing bytes and keeps ColoursUsed's reads in range: logo.bmp has
    // 14 + 40 + 64 = 118 bytes before its pixels plus 17 rows of 36 bytes, 730 in all.
    ASSERT_EQ(b.size(), dib.pixelsAt + dib.rowBytes * c.height);
    if (!c.onlyColours.empty()) {
        for (Rgb colour : ColoursUsed(b, dib, c.height)) {
            EXPECT_TRUE(c.onlyColours.count(colour)) << c.file << " uses colour " << std::hex << colour;
        }
    }
}

// The main window maps the logo's black and white to its button colours; the
// About box maps black, silver and teal to its banner colours.
INSTANTIATE_TEST_SUITE_P(
    Resources, BitmapTest,
    ::testing::Values(BitmapCase{"logo.bmp", 66, 17, 4, {kBlack, kWhite}},
                      BitmapCase{"grip.bmp", 16, 16, 4, {}},
                      BitmapCase{"about_logo.bmp", 130, 72, 8, {kBlack, kSilver, kTeal, kWhite}},
                      BitmapCase{"about_picture.bmp", 108, 124, 4, {}},
                      BitmapCase{"about_banner.bmp", 236, 72, 4, {kBlack, kSilver, kTeal, kWhite}}));

// The windows' bitmaps drawn again for the larger display scales: the 100%
// size times the scale, rounded, in the same depth and colours.
std::vector<BitmapCase> ScaledBitmaps() {
    // Built once and kept static because each case holds a c_str() pointer into these names, which
    // must outlive the cases gtest keeps.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (const char* base : {"logo", "about_logo", "about_picture", "about_banner"}) {
            for (int percent : {125, 150, 200, 250}) {
                made.push_back(std::string(base) + "_" + std::to_string(percent) + ".bmp");
            }
        }
        return made;
    }();
    struct Base {
        std::int32_t width;
        std::int32_t height;
        std::uint32_t bits;
        std::set<Rgb> onlyColours;
    };
    // Listed in the same order as the base names, each with four percents, so k / 4 picks the base
    // and k % 4 the percent.
    const Base bases[] = {
        {66, 17, 4, {kBlack, kWhite}},
        {130, 72, 8, {kBlack, kSilver, kTeal, kWhite}},
        {108, 124, 4, {}},
        {236, 72, 4, {kBlack, kSilver, kTeal, kWhite}},
    };
    std::vector<BitmapCase> cases;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const Base& base = bases[k / 4];
        constexpr int kPercents[] = {125, 150, 200, 250};
        const int percent = kPercents[k % 4];
        // Rounds to nearest: the logo's 17 rows at 150% give (17 * 150 + 50) / 100 = 26, from
        // 25.5.
        cases.push_back(BitmapCase{names[k].c_str(), (base.width * percent + 50) / 100,
                                   (base.height * percent + 50) / 100, base.bits,
                                   base.onlyColours});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ScaledResources, BitmapTest, ::testing::ValuesIn(ScaledBitmaps()));

TEST(IconTest, HoldsSixteenColourImagesOf32And16PixelsWithMasks) {
    const Bytes b = ReadResource("quandrel.ico");
    ASSERT_GT(b.size(), 6u);
    EXPECT_EQ(U16(b, 0), 0u);
    EXPECT_EQ(U16(b, 2), 1u) << "type: icon";
    ASSERT_EQ(U16(b, 4), 2u) << "image count";
    const std::int32_t sizes[] = {32, 16};
    for (int k = 0; k < 2; ++k) {
        // Each 16-byte directory entry follows the 6-byte header: width, height and colour count
        // first, bits per pixel at 6, length at 8, offset at 12.
        const std::size_t entry = 6 + 16 * k;
        const std::int32_t size = sizes[k];
        EXPECT_EQ(b.at(entry), size);
        EXPECT_EQ(b.at(entry + 1), size);
        EXPECT_EQ(b.at(entry + 2), 16) << "colour count";
        EXPECT_EQ(U16(b, entry + 6), 4u) << "bits per pixel";
        const std::uint32_t length = U32(b, entry + 8);
        const std::uint32_t offset = U32(b, entry + 12);
        ASSERT_LE(std::size_t(offset) + length, b.size());
        const Dib dib = ReadDib(b, offset);
        EXPECT_EQ(dib.width, size);
        EXPECT_EQ(dib.height, 2 * size) << "colour image and AND mask";
        EXPECT_EQ(dib.bits, 4u);
        // The AND mask has one bit per pixel in rows padded to four bytes, so a row is 4 bytes for
        // both 32 and 16 pixels.
        const std::size_t maskRow = (std::size_t(size) + 31) / 32 * 4;
        // Header and palette plus colour and mask rows: for 32 pixels, 104 + (16 + 4) * 32 = 744
        // bytes.
        EXPECT_EQ(length, dib.pixelsAt - offset + (dib.rowBytes + maskRow) * size);
    }
}

}  // namespace
