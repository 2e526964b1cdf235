#pragma once
// Options and results shared by the Gerber and Excellon readers, the import command and its callers
// (the import dialog and the command-line tool).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/messages.h"

namespace tf {

// The Gerber file fields in the order they are checked and read; each with its layer.
inline constexpr int kGerberFieldCount = 7;
inline constexpr std::array<uint8_t, kGerberFieldCount> kGerberFieldLayers{1, 2, 3, 4, 7, 5, 6};  // C1 S1 C2 S2 O I1 I2

enum class ExcellonUnit { Auto = 0, Inch = 1, Mm = 2 };

// Integer and decimal digits of drill coordinates, and which zeros a file leaves out.
struct ExcellonFormat {
  int intDigits = 2;
  int decDigits = 4;
  bool trailingOmitted = false;  // "LZ" in the header: leading zeros kept, trailing ones left out
};
inline constexpr ExcellonFormat kExcellonFormat24{2, 4};
inline constexpr ExcellonFormat kExcellonFormat33{3, 3};
inline constexpr ExcellonFormat kExcellonFormat32{3, 2};

struct GerberImportOptions {
  std::array<std::string, kGerberFieldCount> gerberFiles;  // C1, S1, C2, S2, O, I1, I2; empty = none
  std::string drillFile;                                   // empty = none
  std::array<std::string, 2> maskFiles;                    // solder masks of C1 and C2; empty = none
  ExcellonUnit unit = ExcellonUnit::Auto;
  std::optional<ExcellonFormat> format;  // none: as the file's header states, else 2.4
  bool createVias = true;
  bool mergeTracks = false;
  bool intoCurrentBoard = false;  // false: a new board "XGerber"
};

// Outcome of reading one file: an error stops the reading (what was created so far stays).
struct ImportStatus {
  Message error;
  std::vector<Message> warnings;
  bool ok() const { return error.empty(); }
};

// Warnings past this many are dropped; a broken file must not fill memory with them.
inline constexpr size_t kMaxImportWarnings = 100;

inline void AddImportWarning(ImportStatus& s, Message m) {
  if (s.warnings.size() < kMaxImportWarnings) s.warnings.push_back(std::move(m));
}

}  // namespace tf
