/*
 * Computes two CRC-16s: ARC (reflected polynomial, register starting at 0) and IBM-3740 (forward
 * polynomial 0x1021, register starting at 0xffff). Each builds eight lookup tables at compile
 * time, so its portable function can take eight bytes per step. Each CRC has a kernel slot holding
 * only that portable function. The Checksum template binds an initial register and a slot into
 * Init, Update, Final and Calculate over a Crc16Context. The context keeps the register as two
 * bytes, low byte first, and Final hands out those same two bytes as the digest before
 * re-initialising.
 */
#include "crc16.h"

namespace digest {

namespace {

constexpr std::uint32_t kArcInitial = 0x0000;
constexpr std::uint32_t kIbm3740Initial = 0xffff;

// Eight tables, so that eight bytes take eight independent lookups: table[0]
// is the usual byte-wise table, table[k][b] the effect of byte b followed by
// k zero bytes.
struct Tables {
    std::uint16_t table[8][256];
};

// The register shifts right, and the polynomial is XORed in whenever a 1 falls off the low end.
// Each later table pushes the previous entry's low byte through table[0] once more, for example
// table[1][b] = table[0][b] >> 8 ^ table[0][table[0][b] & 0xff].
constexpr Tables ReflectedTables(std::uint16_t reflectedPolynomial) {
    Tables t{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned reg = b;
        for (int bit = 0; bit < 8; ++bit) reg = reg & 1 ? reg >> 1 ^ reflectedPolynomial : reg >> 1;
        t.table[0][b] = std::uint16_t(reg);
    }
    for (int k = 1; k < 8; ++k) {
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned previous = t.table[k - 1][b];
            t.table[k][b] = std::uint16_t(previous >> 8 ^ t.table[0][previous & 0xff]);
        }
    }
    return t;
}

// The byte enters at the top of the register and bit 15 decides each XOR. Bits shifted above bit
// 15 never reach the low 16, so the uint16_t cast drops them; the same cast trims previous << 8
// below.
constexpr Tables ForwardTables(std::uint16_t polynomial) {
    Tables t{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned reg = b << 8;
        for (int bit = 0; bit < 8; ++bit) reg = reg & 0x8000 ? reg << 1 ^ polynomial : reg << 1;
        t.table[0][b] = std::uint16_t(reg);
    }
    for (int k = 1; k < 8; ++k) {
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned previous = t.table[k - 1][b];
            t.table[k][b] = std::uint16_t(previous << 8 ^ t.table[0][previous >> 8]);
        }
    }
    return t;
}

constexpr Tables kArc = ReflectedTables(0xa001);  // 0x8005 with its bits reversed
constexpr Tables kIbm3740 = ForwardTables(0x1021);

}  // namespace

// The register's two bytes meet the first two data bytes; all eight bytes
// then index the tables for their distance from the end of the stretch.
std::uint32_t Crc16ArcUpdatePortable(std::uint32_t value, const std::uint8_t* p,
                                     std::size_t length) {
    // The register is reflected, so the first data byte meets its low byte. That combined byte
    // lies seven bytes from the end of the stretch and uses t[7]; p[7] is the last byte and uses
    // t[0]. Leftover bytes go through table[0] one at a time.
    const auto& t = kArc.table;
    unsigned reg = value & 0xffff;
    for (; length >= 8; p += 8, length -= 8) {
        const unsigned first = reg ^ (p[0] | p[1] << 8);
        reg = t[7][first & 0xff] ^ t[6][first >> 8] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; length > 0; --length) reg = reg >> 8 ^ t[0][(reg ^ *p++) & 0xff];
    return reg;
}

std::uint32_t Crc16Ibm3740UpdatePortable(std::uint32_t value, const std::uint8_t* p,
                                         std::size_t length) {
    const auto& t = kIbm3740.table;
    unsigned reg = value & 0xffff;
    for (; length >= 8; p += 8, length -= 8) {
        const unsigned first = reg ^ (p[0] << 8 | p[1]);
        reg = t[7][first >> 8] ^ t[6][first & 0xff] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    // Without the mask, reg << 8 would keep the old high byte above bit 15, and it would show up
    // in the next step's index and in the returned value.
    for (; length > 0; --length) reg = (reg << 8 ^ t[0][(reg >> 8 ^ *p++) & 0xff]) & 0xffff;
    return reg;
}

namespace {

// With a single entry, Get always returns the portable function, yet tests still reach it through
// KernelChoice.
KernelSlot<ChecksumUpdate, 1> arcKernels({{"portable", Crc16ArcUpdatePortable, Always}});
KernelSlot<ChecksumUpdate, 1> ibm3740Kernels({{"portable", Crc16Ibm3740UpdatePortable, Always}});

// Writes the register low byte first, the order in which Update reads it back as reg[0] | reg[1]
// << 8.
void Store(std::uint8_t* bytes, std::uint32_t value) {
    bytes[0] = std::uint8_t(value);
    bytes[1] = std::uint8_t(value >> 8);
}

// The operations of one CRC-16: its initial register and its kernels.
template <std::uint32_t Initial, KernelSlot<ChecksumUpdate, 1>& Kernels>
struct Checksum {
    static std::uint32_t Run(std::uint32_t reg, const void* data, std::uint32_t length) {
        return Kernels.Get()(reg, static_cast<const std::uint8_t*>(data), length);
    }
    static void Init(Crc16Context* ctx) { Store(ctx->reg, Initial); }
    static void Update(Crc16Context* ctx, const void* data, std::uint32_t length) {
        // An empty update leaves the register as it is, without calling the kernel.
        if (length == 0) return;
        Store(ctx->reg, Run(ctx->reg[0] | ctx->reg[1] << 8, data, length));
    }
    static void Final(Crc16Context* ctx, std::uint8_t digest[2]) {
        digest[0] = ctx->reg[0];
        digest[1] = ctx->reg[1];
        Init(ctx);
    }
    // Starts from Initial and never touches a context. With no data the digest is 00 00 for ARC
    // and ff ff for IBM-3740.
    static void Calculate(std::uint8_t digest[2], const void* data, std::uint32_t length) {
        Store(digest, Run(Initial, data, length));
    }
};

using Arc = Checksum<kArcInitial, arcKernels>;
using Ibm3740 = Checksum<kIbm3740Initial, ibm3740Kernels>;

}  // namespace

KernelChoice* Crc16ArcKernels() { return &arcKernels; }
void Crc16ArcInit(Crc16Context* ctx) { Arc::Init(ctx); }
void Crc16ArcUpdate(Crc16Context* ctx, const void* data, std::uint32_t length) {
    Arc::Update(ctx, data, length);
}
void Crc16ArcFinal(Crc16Context* ctx, std::uint8_t digest[2]) { Arc::Final(ctx, digest); }
void Crc16ArcCalculate(std::uint8_t digest[2], const void* data, std::uint32_t length) {
    Arc::Calculate(digest, data, length);
}

KernelChoice* Crc16Ibm3740Kernels() { return &ibm3740Kernels; }
void Crc16Ibm3740Init(Crc16Context* ctx) { Ibm3740::Init(ctx); }
void Crc16Ibm3740Update(Crc16Context* ctx, const void* data, std::uint32_t length) {
    Ibm3740::Update(ctx, data, length);
}
void Crc16Ibm3740Final(Crc16Context* ctx, std::uint8_t digest[2]) { Ibm3740::Final(ctx, digest); }
void Crc16Ibm3740Calculate(std::uint8_t digest[2], const void* data, std::uint32_t length) {
    Ibm3740::Calculate(digest, data, length);
}

}  // namespace digest
