// The values a calculation is described and answered with, shared by the
// calculator, the file reader and both front ends.
#ifndef QUANDREL_ENGINE_CALCULATION_TYPES_H
#define QUANDREL_ENGINE_CALCULATION_TYPES_H

namespace engine {

// Number of algorithms a request can select, in the fixed order
// MD5, MD4, SHA-1, SHA-256, SHA-384, SHA-512, RIPEMD-160, PANAMA, Tiger,
// MD2, Adler-32, CRC-32, eDonkey/eMule.
constexpr int SelectableAlgorithmCount = 13;

enum DataFormat : int { DataFile = 0, DataText = 1, DataHex = 2 };
enum KeyFormat : int { KeyText = 0, KeyHex = 1 };
enum CalculationStatus : int {
    StatusSuccess = 0,
    StatusNotFound = 1,      // the file, or a folder on its path, does not exist
    StatusAccessDenied = 2,  // any other failure to open or read the file
    StatusInvalidHex = 3,    // hex data or key of odd length or with a non-hex character
    StatusCancelled = 4,     // the calculation was stopped, or its read broken off
};

}  // namespace engine

#endif
