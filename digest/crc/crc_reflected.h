// Arithmetic of reflected CRCs modulo their polynomial, done at compile time:
// the tables of the portable code and the constants of the folding kernels
// are derived here from the polynomial alone.
//
// In a reflected register of W bits, bit W-1 is the coefficient of x^0 and
// bit 0 that of x^(W-1); multiplying by x is a shift right, with the
// reflected polynomial added when x^W comes out. The register after a
// message M, started from zero, is M(x) * x^W modulo the polynomial.
#ifndef QUANDREL_DIGEST_CRC_REFLECTED_H
#define QUANDREL_DIGEST_CRC_REFLECTED_H

#include <cstddef>
#include <cstdint>

namespace digest::detail {

template <class Word>
constexpr unsigned kCrcBits = unsigned(sizeof(Word) * 8);

template <class Word>
constexpr Word TimesX(Word value, Word poly) {
    return Word(value >> 1) ^ (value & 1 ? poly : Word(0));
}

// x^n modulo the polynomial.
template <class Word>
constexpr Word PowerOfX(Word poly, std::uint64_t n) {
    Word r = Word(1) << (kCrcBits<Word> - 1);
    for (; n > 0; --n) r = TimesX(r, poly);
    return r;
}

// a * b modulo the polynomial: b times each power of x that a holds.
template <class Word>
constexpr Word MultiplyMod(Word a, Word b, Word poly) {
    Word product = 0;
    for (unsigned i = 0; i < kCrcBits<Word>; ++i) {
        if (a >> (kCrcBits<Word> - 1 - i) & 1) product ^= b;
        b = TimesX(b, poly);
    }
    return product;
}

// Slicing tables: table[0] advances the register by one byte; table[k] gives
// what a byte k places further from the end contributes.
template <class Word, std::size_t Slices>
struct SlicingTables {
    Word table[Slices][256];
};

template <class Word, std::size_t Slices>
constexpr SlicingTables<Word, Slices> MakeSlicingTables(Word poly) {
    SlicingTables<Word, Slices> s{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        Word r = Word(byte);
        for (int bit = 0; bit < 8; ++bit) r = TimesX(r, poly);
        s.table[0][byte] = r;
    }
    for (std::size_t k = 1; k < Slices; ++k) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const Word previous = s.table[k - 1][byte];
            s.table[k][byte] = Word(previous >> 8) ^ s.table[0][previous & 0xff];
        }
    }
    return s;
}

// Multiplication by x^(8 * bytes) as a linear map, one table per register
// byte: what a register becomes when that many zero bytes follow, which lets
// registers of consecutive stretches be joined.
template <class Word>
struct ShiftTables {
    Word table[sizeof(Word)][256];

    constexpr Word operator()(Word reg) const {
        Word r = 0;
        for (std::size_t k = 0; k < sizeof(Word); ++k) r ^= table[k][reg >> (8 * k) & 0xff];
        return r;
    }
};

template <class Word>
constexpr ShiftTables<Word> MakeShiftTables(Word poly, std::uint64_t bytes) {
    ShiftTables<Word> s{};
    const Word factor = PowerOfX(poly, 8 * bytes);
    for (std::size_t k = 0; k < sizeof(Word); ++k) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            s.table[k][byte] = MultiplyMod(Word(Word(byte) << (8 * k)), factor, poly);
        }
    }
    return s;
}

// The multipliers that carry a 16-byte stretch `bits` further with two
// carry-less products. Read little-endian the stretch is L * x^64 + H for its
// halves L and H, so it moves as L * x^(64 + bits) + H * x^bits; the
// reflected product of two 64-bit operands carries one extra factor x, and a
// residue narrower than 64 bits sits in the upper end of its operand.
struct FoldMultipliers {
    std::uint64_t low, high;
};

template <class Word>
constexpr std::uint64_t AsOperand(Word residue) {
    return std::uint64_t(residue) << ((64 - kCrcBits<Word>) % 64);
}

template <class Word>
constexpr FoldMultipliers FoldBy(Word poly, unsigned bits) {
    return {AsOperand(PowerOfX(poly, 63 + bits)), AsOperand(PowerOfX(poly, bits - 1))};
}

}  // namespace digest::detail

#endif
