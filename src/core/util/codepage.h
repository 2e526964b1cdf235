#pragma once
// The files store texts as Windows-1252 bytes; the program keeps UTF-8 in memory.
#include <string>
#include <string_view>

namespace tf {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters outside Windows-1252 become '?'; `lossless` (when given) tells whether none did.
std::string Utf8ToCp1252(std::string_view utf8, bool* lossless = nullptr);
// Decodes one UTF-8 string into code points; invalid bytes give U+FFFD.
std::u32string Utf8ToU32(std::string_view utf8);
std::string U32ToUtf8(std::u32string_view s);

}  // namespace tf
