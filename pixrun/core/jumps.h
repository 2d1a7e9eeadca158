// Moving the run to another line, for every statement that jumps (J, U, E, L, the sysx
// call and the "goto" answers of A):
//
//   jump       := label-ref | "@" letter | "#" expression
//   label-ref  := [ "*" ] label      (letters and digits, or a label token)
//
// "@a" the last A, "@-" the last P, "@m"/"@p" skip to the next M/P; any other character
// after "@" makes the jump do nothing. A label not met yet is searched forward from the
// last line fetched for the first time, recording labels on the way.
#pragma once

#include "pixrun/core/statement_context.h"

namespace pixrun {

// Reads a label name or token at the cursor into `name` (lower case, at most 6
// characters kept); returns the characters read (0: none), and the label number of a
// token in `*token_label` (else -1).
int ReadLabel(Cursor& cursor, const LabelTable& labels, char* name, int* token_label);

// Any jump operand at the cursor; `write_token`: a label name found may become a token
// in the program area.
void JumpByOperand(StatementContext& context, bool write_token);
// A label-ref at the cursor (after any "*"); "lable" when there is no name.
void JumpToLabel(StatementContext& context, bool write_token);
// A label given by name (no token is written anywhere).
void JumpToNamedLabel(RunState& run, const char* name);
// Puts the next line on the use stack; false after "uspace".
bool PushReturnLine(StatementContext& context);

}  // namespace pixrun
