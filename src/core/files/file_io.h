#pragma once
// Whole-file reading and writing (writing through WriteFileAtomically, so a failed save never loses
// the previous file).
#include <cstdint>
#include <string>
#include <vector>

namespace tf {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

// Reads a file that a stored name points at (a template picture): only a regular file of at most
// `maxBytes`, opened without waiting, so a name like /dev/stdin or a FIFO can never block.
enum class NamedFileRead { kOk, kUnreadable, kNotRegular, kTooLarge };
NamedFileRead ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes);
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes);

// The file name without its folder.
std::string FileNameOf(const std::string& path);
// The extension with its dot, in lower case ("" when there is none).
std::string LowerExtension(const std::string& path);

}  // namespace tf
