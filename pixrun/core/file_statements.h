// F: the one data file (or DOS device) of a run and the far buffer, read into and written
// from string variables by byte position. The direction (modifier I or O of this or an
// earlier statement) says which way the bytes go.
//
//   FX:name        close the data file; open name (a missing file is created)
//   FX:            close the data file
//   FXH:size       create the far buffer (once; later FXH do nothing)
//   F:pos [[","] value | [","] var$]          FI reads into var$, FO writes the value
//   FH:pos [[","] value [, length] | [","] var$]          the same on the far buffer
//
// FI fills the variable to its capacity: bytes past the end of the file (or of the far
// buffer) read as 255. FOH writes the value's length, or a plain string variable's
// capacity, or the length given; the write must end below the buffer's size.
#pragma once

#include <cstdint>
#include <memory>

#include "pixrun/core/devices/files.h"
#include "pixrun/core/statement_table.h"

namespace pixrun {

class FileStatements {
 public:
  void AddTo(StatementTable& table);

  void Open(StatementContext& context);
  void Transfer(StatementContext& context);

 private:
  void CreateFarBuffer(StatementContext& context);
  void WriteFarBuffer(StatementContext& context, int64_t position);
  void ReadFarBuffer(StatementContext& context, int64_t position, uint8_t* bytes, int count);
  // The string variable that must follow for FI and FIH, or nullptr after "var".
  Variable* StringTarget(StatementContext& context);

  std::unique_ptr<DataFile> data_file_;
  bool far_buffer_exists_ = false;
  uint16_t far_segment_ = 0;
  float far_size_ = 0;  // bytes, as the lesson asked for them
};

}  // namespace pixrun
