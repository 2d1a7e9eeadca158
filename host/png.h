// PNG files of indexed pictures. WritePng (declared in host/platform.h) writes a palette
// PNG, so the picture's palette indices survive; ReadPng gives them back, which is what
// tests compare.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/platform.h"

namespace host {

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;  // width * height palette indices, row by row
  std::vector<Rgb> palette;

  uint8_t At(int x, int y) const { return indices[size_t(y) * size_t(width) + size_t(x)]; }
  Rgb ColourAt(int x, int y) const { return palette.at(At(x, y)); }
};

// Reads a palette PNG. nullopt (and a message in *error) when the file cannot be read or
// is not a palette picture.
std::optional<PngImage> ReadPng(const std::string& path, std::string* error = nullptr);

}  // namespace host
