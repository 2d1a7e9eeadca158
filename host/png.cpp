/*
 * Writes indexed pictures to PNG files and reads them back through libpng's simplified API,
 * keeping the palette indices instead of turning the pixels into RGB. WritePng checks the frame,
 * builds a colour table large enough for the indices in use and hands both to the library. ReadPng
 * goes the other way and turns down a PNG that has no palette. Neither keeps state between calls.
 */
#include "host/png.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace host {

bool WritePng(const std::string& path, const FrameView& frame) {
  if (frame.width <= 0 || frame.height <= 0 || frame.pixels == nullptr ||
      frame.stride < frame.width) {
    return false;
  }
  // The palette must cover every index used; indices beyond the frame's palette are black.
  uint8_t max_index = 0;
  for (int y = 0; y < frame.height; ++y) {
    const uint8_t* row = frame.pixels + size_t(y) * size_t(frame.stride);
    max_index = std::max(max_index, *std::max_element(row, row + frame.width));
  }
  // A palette of 16 colours and a highest index of 20 give 21 entries; entries 16 to 20 keep the
  // vector's zeros and so are black.
  const size_t entries = std::max<size_t>({frame.palette.size(), size_t(max_index) + 1, 1});
  std::vector<uint8_t> colormap(entries * 3, 0);
  for (size_t i = 0; i < frame.palette.size() && i < 256; ++i) {
    colormap[i * 3 + 0] = frame.palette[i].r;
    colormap[i * 3 + 1] = frame.palette[i].g;
    colormap[i * 3 + 2] = frame.palette[i].b;
  }

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(frame.width);
  image.height = png_uint_32(frame.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  // An 8-bit index reaches 256 colours at most, so a longer palette is cut here just as in the
  // loop above.
  image.colormap_entries = png_uint_32(std::min<size_t>(entries, 256));

  // Written beside the target and renamed into place, so a failure leaves no partial file.
  const std::string temp_path = path + ".tmp" + std::to_string(getpid());
  const bool written = png_image_write_to_file(&image, temp_path.c_str(), 0, frame.pixels,
                                               frame.stride, colormap.data()) != 0;
  png_image_free(&image);
  if (!written || std::rename(temp_path.c_str(), path.c_str()) != 0) {
    std::remove(temp_path.c_str());
    return false;
  }
  return true;
}

std::optional<PngImage> ReadPng(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& message) -> std::optional<PngImage> {
    if (error) *error = path + ": " + message;
    return std::nullopt;
  };
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    std::string message = image.message;
    png_image_free(&image);
    return fail(message);
  }
  if ((image.format & PNG_FORMAT_FLAG_COLORMAP) == 0) {
    png_image_free(&image);
    return fail("not a palette PNG");
  }
  // Asks for one index byte per pixel and three colour bytes per entry, the layout the buffers
  // below are sized for. It must be set before PNG_IMAGE_COLORMAP_SIZE, which works from the
  // format.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  PngImage result;
  result.width = int(image.width);
  result.height = int(image.height);
  result.indices.resize(size_t(image.width) * image.height);
  std::vector<uint8_t> colormap(size_t(PNG_IMAGE_COLORMAP_SIZE(image)) + 3);
  if (png_image_finish_read(&image, nullptr, result.indices.data(), int(image.width),
                            colormap.data()) == 0) {
    std::string message = image.message;
    png_image_free(&image);
    return fail(message);
  }
  result.palette.resize(image.colormap_entries);
  for (size_t i = 0; i < result.palette.size(); ++i) {
    result.palette[i] = Rgb{colormap[i * 3], colormap[i * 3 + 1], colormap[i * 3 + 2]};
  }
  png_image_free(&image);
  return result;
}

}  // namespace host
