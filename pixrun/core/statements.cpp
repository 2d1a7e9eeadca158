// Dispatch on the statement letter, and R. TS is in statements_screen.cpp; T, A, M, P and K are in
// statements_dialogue.cpp; J, U, E, X, L and W in statements_flow.cpp.
#include "pixrun/core/line_loop.h"
#include "pixrun/core/statements_screen.h"
#include "pixrun/values/assignment_statements.h"

namespace pixrun {

void Interpreter::Dispatch(uint8_t letter) {
  switch (letter) {
    case 'c':
      RunCompute(expression_);
      return;
    case 'd':
      RunDimension(expression_, modifier_x_);
      return;
    case 'j':
      RunJump();
      return;
    case 't':
      if (modifier_s_) {
        RunScreenStatement({expression_, devices_, timing_.delay_count, modifier_h_});
        return;
      }
      RunType();
      return;
    case 'r':  // remark
      return;
    case 'a':
      RunAccept();
      return;
    case 'k':
      RunRecord();
      return;
    case 'm':
      RunMatch();
      return;
    case 'p':
      RunProblem();
      return;
    case 'e':
      RunEnd();
      return;
    case 'l':
      RunLink();
      return;
    case 'u':
      RunUse();
      return;
    case 'w':
      RunWait();
      return;
    case 'x':
      RunExecute();
      return;
    // Statements still to come do nothing for now.
    case 'f':
    case 'g':
    case 'n':
    case 's':
    case 'v':
      return;
    default:
      ReportError("opcode");
      return;
  }
}

}  // namespace pixrun
