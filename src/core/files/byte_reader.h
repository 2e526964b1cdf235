#pragma once
// Bounds-checked little-endian reading of a byte buffer. The first failure sticks: later reads
// return zeros, and the error keeps the kind and byte offset of the first problem, so a reader can
// run a whole section and check once. Counts are checked against the bytes left before anything
// is allocated from them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/byte_io.h"

namespace tf {

enum class ReadErrorKind {
  kNone,
  kTruncated,        // the data ends before a field
  kBadCount,         // a count is negative or larger than the bytes left allow
  kBadPosition,      // a position names no object of the list
  kBadLink,          // a link names an object that cannot take it (a connection to a track)
  kStringTooLong,    // an object text or name over 256 bytes
  kCommentTooLong,   // a project comment over 1900 bytes
  kBadShownBoard,    // the shown-board index names no board
};

struct ReadError {
  ReadErrorKind kind = ReadErrorKind::kNone;
  size_t offset = 0;
  explicit operator bool() const { return kind != ReadErrorKind::kNone; }
};

class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t offset() const { return pos_; }
  size_t left() const { return size_ - pos_; }
  bool failed() const { return bool(error_); }
  bool ok() const { return !error_; }
  const ReadError& error() const { return error_; }

  // Records the first error only.
  void Fail(ReadErrorKind kind, size_t at) {
    if (!error_) error_ = {kind, at};
  }
  void Fail(ReadErrorKind kind) { Fail(kind, pos_); }

  // The next n bytes, or nullptr (and a truncation error) when fewer are left.
  const uint8_t* Take(size_t n) {
    if (error_) return nullptr;
    if (n > left()) {
      Fail(ReadErrorKind::kTruncated);
      pos_ = size_;
      return nullptr;
    }
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  bool Skip(size_t n) { return Take(n) != nullptr; }

  uint8_t U8() { const uint8_t* p = Take(1); return p ? GetU8(p) : 0; }
  int16_t I16() { const uint8_t* p = Take(2); return p ? GetI16(p) : 0; }
  int32_t I32() { const uint8_t* p = Take(4); return p ? GetI32(p) : 0; }
  uint32_t U32() { const uint8_t* p = Take(4); return p ? GetU32(p) : 0; }
  float F32() { const uint8_t* p = Take(4); return p ? GetF32(p) : 0.0f; }
  double F64() { const uint8_t* p = Take(8); return p ? GetF64(p) : 0.0; }
  std::string Bytes(size_t n) {
    const uint8_t* p = Take(n);
    return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
  }
  std::string ShortString(size_t capacity) {
    const uint8_t* p = Take(capacity + 1);
    return p ? GetShortString(p, capacity) : std::string();
  }

  // Reads a count of elements that each take at least `minBytes` of what follows. A negative
  // count or one that cannot fit in the rest is an error (at the count's own offset) and gives 0.
  size_t Count32(size_t minBytes) {
    size_t at = pos_;
    int32_t n = I32();
    return CheckCount(n, minBytes, at);
  }
  size_t Count16(size_t minBytes) {
    size_t at = pos_;
    int16_t n = I16();
    return CheckCount(n, minBytes, at);
  }

 private:
  size_t CheckCount(int64_t n, size_t minBytes, size_t at) {
    if (error_) return 0;
    if (n < 0 || (minBytes > 0 && uint64_t(n) > left() / minBytes)) {
      Fail(ReadErrorKind::kBadCount, at);
      pos_ = size_;
      return 0;
    }
    return size_t(n);
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  ReadError error_;
};

}  // namespace tf
