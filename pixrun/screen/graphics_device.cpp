/*
 * Passes the interpreter's graphics requests on to the turtle, the graphics screen, the image
 * store or the font routines. Screen images travel as whole byte vectors, which the graphics
 * screen builds or unpacks and the store keeps by name.
 */
#include "pixrun/screen/graphics_device.h"

#include <utility>

#include "pixrun/screen/font_output.h"

namespace pixrun {

void GraphicsDevice::RunGraphicsCommand(const GraphicsCommand& command) {
  graphics_.turtle().Run(command);
}

void GraphicsDevice::SetSpriteTable(ByteSource table) {
  graphics_.turtle().SetSpriteTable(std::move(table));
}

bool GraphicsDevice::SaveScreenFile(const std::string& name) {
  return files_.Write(name, graphics_.ScreenImageFile());
}

bool GraphicsDevice::LoadScreenFile(const std::string& name) {
  // The header and the blocks of the largest image; what follows them is not read.
  size_t most = size_t(kScreenImageHeaderBytes + ScreenImageBytes(16));
  // The size for mode 16 is the largest, so at most 7 + 16,384 = 16,391 bytes are asked for.
  std::optional<std::vector<uint8_t>> image = files_.Read(name, most);
  // A failed read leaves video memory as it was.
  if (!image) return false;
  graphics_.LoadScreenImage(*image);
  return true;
}

// The buffer is the program's own memory: it is always there.
bool GraphicsDevice::SaveScreenBuffer() {
  graphics_.SaveToBuffer();
  return true;
}

bool GraphicsDevice::RestoreScreenBuffer() {
  graphics_.RestoreFromBuffer();
  return true;
}

bool GraphicsDevice::DefineCharacter(uint8_t code, const std::array<uint8_t, 8>& rows) {
  return graphics_.DefineCharacter(code, rows);
}

void GraphicsDevice::SelectFont(ByteSource font, const std::array<int, 3>& colours) {
  // Qualified, because the bare name would find this method instead of the free function.
  pixrun::SelectFont(screen_, std::move(font), colours);
}

void GraphicsDevice::LeaveFont(bool to_cells) {
  pixrun::LeaveFont(screen_, to_cells);
}

void GraphicsDevice::SetFontSteps(int row_step, int column_step) {
  // Stored column first, the reverse of the parameters.
  screen_.font_steps = {column_step, row_step};
}

bool GraphicsDevice::EraseFontCharacter(uint8_t code) {
  if (!screen_.font) return false;
  EraseFontChar(screen_, code);
  return true;
}

}  // namespace pixrun
