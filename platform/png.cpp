/*
 * Converts between the screen's colour indices and PNG files through libpng's simplified
 * interface. Writing stores the indices with a 16-entry colour map taken from kVgaPalette. Reading
 * expands a file to RGB, and the screen comparison looks each index up in the same palette to
 * compare colours, not indices. Failure text goes to a string the caller may leave null.
 */
#include "platform/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/graphics.h"

namespace orv {
namespace {

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

std::string Hex(uint32_t rgb) {
  // Eight bytes hold the #, six digits and the terminator; the mask below keeps the number to six
  // digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", unsigned(rgb & 0xFFFFFF));
  return text;
}

}  // namespace

bool WritePng(const std::string& path, const uint8_t* indexed, int width, int height,
              std::string* error) {
  uint8_t colormap[16 * 3];
  for (int i = 0; i < 16; ++i) {
    colormap[3 * i] = uint8_t(kVgaPalette[i] >> 16);
    colormap[3 * i + 1] = uint8_t(kVgaPalette[i] >> 8);
    colormap[3 * i + 2] = uint8_t(kVgaPalette[i]);
  }
  std::vector<uint8_t> pixels(indexed, indexed + size_t(width) * size_t(height));
  // Only the low four bits count, as in the comparison, so an index of 17 becomes 1 and stays
  // within the 16 colour map entries.
  for (uint8_t& p : pixels) p &= 15;

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), width, colormap)) {
    SetError(error, "cannot write " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height,
             std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    SetError(error, "cannot read " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  // The format must be set before the buffer is sized, since PNG_IMAGE_SIZE depends on it: three
  // bytes for each pixel here.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  png_color black{0, 0, 0};
  if (!png_image_finish_read(&image, &black, bytes.data(), 0, nullptr)) {
    SetError(error, "cannot read " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  // The caller's width, height and pixels are changed only once the whole file has been read.
  width = int(image.width);
  height = int(image.height);
  rgb.resize(size_t(width) * size_t(height));
  for (size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  return true;
}

bool FramebufferMatchesPng(const uint8_t* indexed, const std::string& path, std::string* where) {
  std::vector<uint32_t> rgb;
  int width = 0, height = 0;
  if (!ReadPng(path, rgb, width, height, where)) return false;
  // The sizes must agree first, because the loops index the screen with the file's width and
  // height.
  if (width != kScreenWidth || height != kScreenHeight) {
    SetError(where, path + " is " + std::to_string(width) + " × " + std::to_string(height) +
                        ", the screen 640 × 480");
    return false;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int colour = indexed[y * width + x] & 15;
      uint32_t file = rgb[size_t(y) * width + x];
      if (kVgaPalette[colour] == file) continue;
      SetError(where, "(" + std::to_string(x) + ", " + std::to_string(y) + "): screen " +
                          Hex(kVgaPalette[colour]) + " (colour " + std::to_string(colour) +
                          "), file " + Hex(file));
      return false;
    }
  }
  return true;
}

}  // namespace orv
