/*
 * Moves images between PNG or JPEG files and a Raster of four bytes a pixel. Reading chooses the
 * decoder by the file's first bytes, not by its name. PNG goes through libpng's simplified
 * interface in the Raster's own layout, while JPEG passes through a buffer of three bytes a pixel,
 * losing alpha on the way out and getting 255 on the way in. Each read or write returns 0, or 1 on
 * failure.
 */
#include "platform/images.hpp"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace platform {

namespace {

struct FileCloser {
  // unique_ptr calls this only for a pointer that is not null, so a failed fopen does not reach
  // fclose.
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool usable(const Raster& image) {
  // The cast comes first so that the product is taken in size_t, not int. A 2 by 3 image must hold
  // exactly 24 bytes.
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

// libjpeg reports errors through a callback that must not return.
struct JpegError {
  // Must stay the first member: jpeg_fail casts the library's pointer to the manager back to the
  // whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void jpeg_fail(j_common_ptr info) {
  // Lands in the setjmp of decode_jpeg or encode_jpeg, in place of the library's default handler,
  // which ends the process.
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Warnings are counted, not printed.
void jpeg_quiet(j_common_ptr) {}

// Must run before the create call, which can already report an error through this slot.
void set_errors(JpegError& err, jpeg_error_mgr*& slot) {
  slot = jpeg_std_error(&err.manager);
  err.manager.error_exit = jpeg_fail;
  err.manager.output_message = jpeg_quiet;
}

int read_png(const std::string& path, Raster& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return 1;
  // The format must be set before PNG_IMAGE_SIZE, which computes the buffer from it.
  png.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return 1;
  }
  // The caller's image is touched only once the pixels are complete.
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba = std::move(pixels);
  return 0;
}

// Kept out of read_jpeg so that no object with a destructor lives in the
// frame that setjmp returns to.
int decode_jpeg(std::FILE* f, int& width, int& height, std::vector<std::uint8_t>& rgb) {
  // Zeroed, so that destroying it is valid even when the create call itself fails.
  jpeg_decompress_struct info{};
  JpegError err{};
  set_errors(err, info.err);
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return 1;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, f);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // The output sizes are settled only once decompression has started.
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  rgb.resize(static_cast<std::size_t>(width) * height * 3);
  while (info.output_scanline < info.output_height) {
    // The library advances output_scanline with each row read, which moves the target on and ends
    // the loop.
    JSAMPROW row = &rgb[static_cast<std::size_t>(info.output_scanline) * width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  // A file cut short or damaged decodes with warnings: it is no image.
  const bool damaged = err.manager.num_warnings > 0;
  jpeg_destroy_decompress(&info);
  return damaged ? 1 : 0;
}

int encode_jpeg(std::FILE* f, const Raster& image, const std::vector<std::uint8_t>& rgb,
                int quality) {
  jpeg_compress_struct info{};
  JpegError err{};
  set_errors(err, info.err);
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    return 1;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, f);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set before; quality comes after, or
  // the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // The library's row type is not const, but compression only reads the rows.
    JSAMPROW row = const_cast<JSAMPROW>(
        &rgb[static_cast<std::size_t>(info.next_scanline) * image.width * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return 0;
}

}  // namespace

int write_png(const std::string& path, const Raster& image) {
  if (!usable(image)) return 1;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  // The last 0 is the row stride and means rows packed without gaps, as usable has checked.
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr);
  png_image_free(&png);
  return ok ? 0 : 1;
}

int write_jpeg(const std::string& path, const Raster& image, int quality) {
  if (!usable(image)) return 1;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  // Pixel 2 goes from bytes 8 to 10 into bytes 6 to 8; its alpha at 11 is skipped.
  for (std::size_t i = 0, j = 0; i < image.rgba.size(); i += 4, j += 3) {
    rgb[j] = image.rgba[i];
    rgb[j + 1] = image.rgba[i + 1];
    rgb[j + 2] = image.rgba[i + 2];
  }
  File f(std::fopen(path.c_str(), "wb"));
  if (!f) return 1;
  const int status = encode_jpeg(f.get(), image, rgb, quality);
  // Flushing here brings out late write errors, since the closer ignores what fclose returns.
  if (std::fflush(f.get()) != 0 || std::ferror(f.get())) return 1;
  return status;
}

int read_image(const std::string& path, Raster& image) {
  unsigned char head[8] = {};
  {
    File f(std::fopen(path.c_str(), "rb"));
    // Three bytes suffice for the JPEG test; the zeros left in a shorter head cannot match the PNG
    // signature.
    if (!f || std::fread(head, 1, sizeof head, f.get()) < 3) return 1;
  }
  if (png_sig_cmp(head, 0, 8) == 0) return read_png(path, image);
  if (head[0] != 0xFF || head[1] != 0xD8 || head[2] != 0xFF) return 1;
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return 1;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  if (decode_jpeg(f.get(), width, height, rgb) != 0) return 1;
  image.width = width;
  image.height = height;
  // Filling with 255 makes every pixel opaque; the loop then overwrites only the three colours.
  image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
  for (std::size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
    image.rgba[i] = rgb[j];
    image.rgba[i + 1] = rgb[j + 1];
    image.rgba[i + 2] = rgb[j + 2];
  }
  return 0;
}

}  // namespace platform
