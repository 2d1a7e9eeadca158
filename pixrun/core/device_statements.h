// The statements that reach the machine's devices: PX writes a byte of memory, PJ sends
// a byte to a port, S plays notes on the speaker, V would call machine code.
//
//   PX:address [","] value          PJ:port [","] value
//   S:item { ";" item }             item := note | "*" n [ "(" ] | ")"
//                                   note := f [ "," d ]
//   V:string-variable
//
// S programs channel 2 of the interval timer for each note and gates the speaker (port
// 61h) while the note lasts: the tone is 1,193,182 / (10 f) Hz, f = 0 is a rest, and d
// (2 at the start of the statement, in force until the next d) is its length in the
// machine's sound units. "*n(" repeats the items up to the next ")" n times in all; one
// repeat at a time, so repeats do not nest.
#pragma once

#include <cstdint>

#include "pixrun/core/statement_table.h"

namespace pixrun {

class DeviceStatements {
 public:
  void AddTo(StatementTable& table);

 private:
  static void PokeOrPort(StatementContext& context);
  static void Sound(StatementContext& context);
  static void MachineCode(StatementContext& context);
};

// How long a note of `duration` sound units lasts on a machine with this sound count.
double NoteMs(int duration, uint16_t sound_count);

}  // namespace pixrun
