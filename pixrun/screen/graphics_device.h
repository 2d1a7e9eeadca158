// The graphics device of the interpreter (core/devices/graphics.h) on the text screen and
// the graphics screen: the pen's commands, sprites, screen images, the graphics
// characters and fonts. Where screen image files live is the store's business (the disk
// for the program, memory for the fuzzer).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pixrun/core/devices/graphics.h"
#include "pixrun/screen/graphics_screen.h"
#include "pixrun/screen/text_output.h"

namespace pixrun {

class ScreenImageStore {
 public:
  virtual ~ScreenImageStore() = default;
  // False when the file cannot be created or written.
  virtual bool Write(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
  // The file's first `max_bytes` bytes, nullopt when it cannot be opened.
  virtual std::optional<std::vector<uint8_t>> Read(const std::string& name, size_t max_bytes) = 0;
};

class GraphicsDevice : public Graphics {
 public:
  GraphicsDevice(TextScreen& screen, ScreenImageStore& files)
      : screen_(screen), graphics_(screen), files_(files) {}

  GraphicsScreen& graphics_screen() { return graphics_; }
  const Pen& pen() const { return graphics_.turtle().pen(); }

  void RunGraphicsCommand(const GraphicsCommand& command) override;
  void SetSpriteTable(ByteSource table) override;
  bool SaveScreenFile(const std::string& name) override;
  bool LoadScreenFile(const std::string& name) override;
  bool SaveScreenBuffer() override;
  bool RestoreScreenBuffer() override;
  bool DefineCharacter(uint8_t code, const std::array<uint8_t, 8>& rows) override;
  void SelectFont(ByteSource font, const std::array<int, 3>& colours) override;
  bool FontSelected() override { return screen_.font.has_value(); }
  void LeaveFont(bool to_cells) override;
  void SetFontSteps(int row_step, int column_step) override;
  bool EraseFontCharacter(uint8_t code) override;

 private:
  TextScreen& screen_;
  GraphicsScreen graphics_;
  ScreenImageStore& files_;
};

}  // namespace pixrun
