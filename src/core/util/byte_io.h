#pragma once
// Little-endian field access for the binary file formats. Fields are always written one by one
// at their offsets, never by copying a struct, so the bytes do not depend on the compiler.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

inline void PutU8(uint8_t* p, uint8_t v) { p[0] = v; }
inline void PutU16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}
inline void PutI16(uint8_t* p, int16_t v) { PutU16(p, uint16_t(v)); }
inline void PutI32(uint8_t* p, int32_t v) { PutU32(p, uint32_t(v)); }
inline void PutF32(uint8_t* p, float v) { uint32_t u; std::memcpy(&u, &v, 4); PutU32(p, u); }
inline void PutF64(uint8_t* p, double v) {
  uint64_t u; std::memcpy(&u, &v, 8);
  PutU32(p, uint32_t(u)); PutU32(p + 4, uint32_t(u >> 32));
}

inline uint8_t GetU8(const uint8_t* p) { return p[0]; }
inline uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int16_t GetI16(const uint8_t* p) { return int16_t(GetU16(p)); }
inline int32_t GetI32(const uint8_t* p) { return int32_t(GetU32(p)); }
inline float GetF32(const uint8_t* p) { uint32_t u = GetU32(p); float v; std::memcpy(&v, &u, 4); return v; }
inline double GetF64(const uint8_t* p) {
  uint64_t u = uint64_t(GetU32(p)) | (uint64_t(GetU32(p + 4)) << 32);
  double v; std::memcpy(&v, &u, 8); return v;
}

// A short string of capacity n: a length byte, then n character bytes (unused ones zero).
inline void PutShortString(uint8_t* p, size_t capacity, std::string_view s) {
  size_t len = s.size() < capacity ? s.size() : capacity;
  std::memset(p, 0, capacity + 1);
  p[0] = uint8_t(len);
  std::memcpy(p + 1, s.data(), len);
}
inline std::string GetShortString(const uint8_t* p, size_t capacity) {
  size_t len = p[0] < capacity ? p[0] : capacity;
  return std::string(reinterpret_cast<const char*>(p + 1), len);
}

// Appends fields to a growing byte buffer.
class ByteWriter {
 public:
  std::vector<uint8_t>& bytes() { return buf_; }
  const std::vector<uint8_t>& bytes() const { return buf_; }
  uint8_t* Grow(size_t n) { size_t at = buf_.size(); buf_.resize(at + n, 0); return buf_.data() + at; }
  void U8(uint8_t v) { PutU8(Grow(1), v); }
  void I32(int32_t v) { PutI32(Grow(4), v); }
  void U32(uint32_t v) { PutU32(Grow(4), v); }
  void F32(float v) { PutF32(Grow(4), v); }
  void Raw(const void* p, size_t n) { if (n) std::memcpy(Grow(n), p, n); }
  void Str(std::string_view s) { Raw(s.data(), s.size()); }
 private:
  std::vector<uint8_t> buf_;
};

}  // namespace tf
