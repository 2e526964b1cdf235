#pragma once
// Assembles file images field by field for the reader tests, independently of our writers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tf::test {

class Bytes {
 public:
  std::vector<uint8_t> data;

  Bytes& u8(uint8_t v) { data.push_back(v); return *this; }
  Bytes& i16(int16_t v) { return raw(&v, 2); }
  Bytes& i32(int32_t v) { return raw(&v, 4); }
  Bytes& u32(uint32_t v) { return raw(&v, 4); }
  Bytes& f32(float v) { return raw(&v, 4); }
  Bytes& f64(double v) { return raw(&v, 8); }
  Bytes& zeros(size_t n) { data.insert(data.end(), n, 0); return *this; }
  Bytes& str(const std::string& s) { data.insert(data.end(), s.begin(), s.end()); return *this; }
  // Length byte, characters, zero padding up to the capacity.
  Bytes& shortStr(const std::string& s, size_t capacity) {
    u8(uint8_t(s.size()));
    str(s);
    return zeros(capacity - s.size());
  }
  Bytes& header(int version) { return u32(0xFFAA3300u + uint32_t(version)); }
  size_t size() const { return data.size(); }

 private:
  // The tests run on little-endian machines only, like the file format.
  Bytes& raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    data.insert(data.end(), b, b + n);
    return *this;
  }
};

// A 77-byte object head with the fields the tests care about.
struct Head {
  uint8_t kind = 0;
  float x = 0, y = 0, size1 = 0, size2 = 0;
  int32_t width = 0;
  uint8_t selected = 0, layer = 0, shape = 0;
  int16_t legacyGroup = 0;
  int32_t spokes = 0;
  uint8_t reserved39 = 0, filled = 0;
  int32_t clearance = 0;
  uint8_t autorouted = 0, option1 = 0, option2 = 0, keepOut = 0;
  int32_t param = 0;
  uint8_t via = 0, solderMask = 0;
  uint32_t thermalTag = 0;

  void write(Bytes& b) const {
    size_t at = b.size();
    b.u8(kind).f32(x).f32(y).f32(size1).f32(size2).i32(width).u8(selected).u8(layer).u8(shape);
    b.u32(0xDEADBEEF);  // a pointer from the writing program: meaningless
    b.i16(legacyGroup).u8(0).i32(spokes).u32(0xDEADBEEF).u8(reserved39).u8(filled).i32(clearance);
    b.u32(0xDEADBEEF).u8(autorouted).u8(option1).u8(option2).u8(keepOut).i32(param).u8(via).u8(solderMask);
    b.zeros(3).u32(thermalTag).zeros(11);
    if (b.size() - at != 77) std::abort();
  }
};

}  // namespace tf::test
