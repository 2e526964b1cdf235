/*
 * Converts between Windows-1252 bytes, UTF-8 and code points. Decoding maps each byte to one code
 * point, and only 0x80..0x9F need the table; encoding goes through Utf8ToU32 and searches that
 * table backwards. The five undefined bytes pass through as the code points of the same value in
 * both directions, so any byte string survives Cp1252ToUtf8 followed by Utf8ToCp1252.
 */
#include "util/codepage.h"

#include <cstdint>

namespace tf {

// Code points of 0x80..0x9F in Windows-1252; 0 marks the five undefined bytes.
static const char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

static char32_t ByteToCodePoint(uint8_t b) {
  // A zero entry falls back to the byte's own value.
  if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80] ? kHigh[b - 0x80] : char32_t(b);
  return b;
}

// The byte count follows the code point's size: U+20AC, below 0x10000, takes three bytes, E2 82
// AC.
static void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  // Only a lower bound: bytes from 0x80 up take two or three output bytes.
  out.reserve(bytes.size());
  for (char ch : bytes) AppendUtf8(out, ByteToCodePoint(uint8_t(ch)));
  return out;
}

std::u32string Utf8ToU32(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    uint8_t b = uint8_t(s[i]);
    // The length comes from the lead byte's high bits; a lone continuation byte or a byte from
    // 0xF8 up gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // A bad lead byte, or a sequence cut off by the end, costs one U+FFFD and one byte, and
    // decoding resumes at the very next byte.
    if (len == 0 || i + len > s.size()) {
      out += char32_t(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      uint8_t cb = uint8_t(s[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    // As above, only the lead byte is skipped, so the following bytes are read again as possible
    // lead bytes.
    if (!ok) {
      out += char32_t(0xFFFD);
      ++i;
      continue;
    }
    out += c;
    i += len;
  }
  return out;
}

std::string U32ToUtf8(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8, bool* lossless) {
  std::string out;
  bool ok = true;
  for (char32_t c : Utf8ToU32(utf8)) {
    // ASCII and 0xA0..0xFF have the same numbers in both character sets.
    if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
      out += char(c);
      continue;
    }
    char found = 0;
    // The table's zeros never match, because c is at least 0x80 here.
    for (int k = 0; k < 32; ++k)
      if (kHigh[k] == c) found = char(0x80 + k);
    if (!found && c >= 0x80 && c < 0xA0) found = char(c);  // undefined bytes round-trip as themselves
    if (found) {
      out += found;
    } else {
      out += '?';
      ok = false;
    }
  }
  if (lossless) *lossless = ok;
  return out;
}

}  // namespace tf
