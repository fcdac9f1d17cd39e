// Screenshots: the 16-colour screen as a palette PNG, and PNGs read back as
// RGB for comparing screens.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// Writes width × height colour indices (0..15, row-major) as a palette PNG
// with the VGA colours. The same pixels always give the same bytes.
bool WritePng(const std::string& path, const uint8_t* indexed, int width, int height,
              std::string* error);

// Reads any PNG as 0xRRGGBB pixels, row-major (transparency over black).
bool ReadPng(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height,
             std::string* error);

// Whether a 640 × 480 indexed screen looks exactly like the PNG at path. When
// not, *where tells the first difference ("(x, y): screen #RRGGBB (colour N),
// file #RRGGBB"), a size mismatch or why the file could not be read.
bool FramebufferMatchesPng(const uint8_t* indexed, const std::string& path, std::string* where);

}  // namespace orv
