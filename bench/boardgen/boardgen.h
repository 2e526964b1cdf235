#pragma once
// Deterministic synthetic boards for benchmarks: components of connected pad pairs with the tracks
// between them, SMD pairs, zones, circles, stroke texts, silkscreen and a board outline, in
// realistic proportions. The same seed and size always give the same board.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/projekt.h"

namespace tf::boardgen {

// Replaces the board's objects with exactly n generated objects and sizes the board to hold them.
void GenerateBoard(TPlatine& board, size_t n, uint32_t seed);
// A one-board project holding GenerateBoard(n, seed), shown, with an empty undo list.
TProjekt GenerateProject(size_t n, uint32_t seed);

// Switches the ground plane of C2 on and lets every zone join it (Clearance 0), so walks and checks
// that reach a zone or a thermal pad work through the plane. Returns the list position of the first
// zone (the start of the plane walks), or 0 when there is none.
size_t WithGroundPlane(TPlatine& board);

// The board as a text layout in the gEDA .pcb format (FileVersion 20091103), for timing the same
// work in other layout programs. Pad pairs become two-pin elements and one net each.
std::string PcbText(const TPlatine& board);
// Writes PcbText to `path`; false (with `error`) when the file cannot be written.
bool WritePcb(const TPlatine& board, const std::string& path, std::string* error = nullptr);

}  // namespace tf::boardgen
