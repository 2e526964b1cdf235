/*
 * Encodes a 0x00RRGGBB raster as a JPEG through libjpeg, straight into an AtomicOutputFile. Fatal
 * libjpeg errors long-jump back into CompressJpeg. Compressed bytes flow out in 64 KiB blocks
 * through a custom destination. WriteJpeg runs one attempt per quality on a fresh output file and
 * commits only the first one that succeeds.
 */
#include "output/jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "util/output_file.h"

namespace tf {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

// libjpeg reports fatal errors by calling error_exit, which must not return.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// The cast works because base is the first member of ErrorManager. Quiet drops warnings and trace
// messages.
void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void Quiet(j_common_ptr, int) {}

// Sends the compressed bytes to the output file in blocks.
struct Destination {
  jpeg_destination_mgr base;
  AtomicOutputFile* out;
  std::vector<JOCTET> buffer;
};

// Hands libjpeg the whole buffer; this runs at start and again after every flush.
void InitDestination(j_compress_ptr info) {
  auto* d = reinterpret_cast<Destination*>(info->dest);
  d->base.next_output_byte = d->buffer.data();
  d->base.free_in_buffer = d->buffer.size();
}

// libjpeg expects the full buffer written here, whatever free_in_buffer says. A write failure goes
// through ERREXIT to OnError.
boolean EmptyBuffer(j_compress_ptr info) {
  auto* d = reinterpret_cast<Destination*>(info->dest);
  if (!d->out->Write(d->buffer.data(), d->buffer.size())) ERREXIT(info, JERR_FILE_WRITE);
  InitDestination(info);
  return TRUE;
}

// Writes only the filled part of the last block.
void TermDestination(j_compress_ptr info) {
  auto* d = reinterpret_cast<Destination*>(info->dest);
  const size_t used = d->buffer.size() - d->base.free_in_buffer;
  if (!d->out->Write(d->buffer.data(), used)) ERREXIT(info, JERR_FILE_WRITE);
}

}  // namespace

bool CompressJpeg(const RasterView& image, int dpi, int quality, AtomicOutputFile& out) {
  if (image.Empty() || image.width > JPEG_MAX_DIMENSION || image.height > JPEG_MAX_DIMENSION) return false;
  // Everything with a destructor lives outside the part a long jump may leave.
  Destination dest{};
  dest.out = &out;
  dest.buffer.resize(kBufferSize);
  std::vector<JSAMPLE> row(size_t(image.width) * 3);
  jpeg_compress_struct info{};
  ErrorManager err{};
  info.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnError;
  err.base.emit_message = Quiet;
  // A nonzero return means a long jump came back from OnError. Objects with destructors are
  // declared above, so they are destroyed normally on this return.
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  dest.base.init_destination = InitDestination;
  dest.base.empty_output_buffer = EmptyBuffer;
  dest.base.term_destination = TermDestination;
  info.dest = &dest.base;
  info.image_width = JDIMENSION(image.width);
  info.image_height = JDIMENSION(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  info.density_unit = 1;  // dots per inch
  info.X_density = UINT16(dpi);
  info.Y_density = UINT16(dpi);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const uint32_t* src = image.Row(int(info.next_scanline));
    // Splits a pixel into R, G, B bytes: 0x00336699 gives 0x33, 0x66, 0x99.
    for (int x = 0; x < image.width; ++x) {
      row[size_t(3 * x)] = JSAMPLE(src[x] >> 16);
      row[size_t(3 * x + 1)] = JSAMPLE(src[x] >> 8);
      row[size_t(3 * x + 2)] = JSAMPLE(src[x]);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return out.Ok();
}

ExportResult WriteJpeg(const RasterView& image, int dpi, const std::string& path, const JpegCompressor& compress) {
  // Each quality gets its own output file, so a failed attempt's bytes never mix with the next
  // one's.
  for (int quality : kJpegQualities) {
    AtomicOutputFile out(path);
    if (!out.IsOpen()) return ExportResult::Failure("FileNotWritable", {path});
    if (!compress(image, dpi, quality, out)) {
      // A full disk is no matter of quality.
      if (!out.Ok()) return ExportResult::Failure("FileNotWritable", {path});
      continue;  // the writer drops what it holds
    }
    const FileWriteResult r = out.Commit();
    // A commit failure is returned as it came, without trying a lower quality.
    if (!r.ok) return {false, r.error};
    return {};
  }
  return ExportResult::Failure("Image.JpegError");
}

}  // namespace tf
