// The expression evaluator and variable lookup: parses at the cursor of the current line
// and leaves its results on the operand stack.
#pragma once

#include <cstdint>

#include "pixrun/values/cursor.h"
#include "pixrun/values/operand.h"

namespace pixrun {

class Expression;

// What the evaluator needs from the interpreter around it.
class ExpressionHost {
 public:
  virtual ~ExpressionHost() = default;
  // The common error report (sets the error flag; may be suppressed).
  virtual void ReportError(const char* word) = 0;
  // %l, %m, %n and %e (%x, %y, %r and %c are always 0 and never asked for).
  virtual float SystemNumber(char letter) = 0;
  // Function `index` (see functions.h) with the cursor just after its name. Leaves its
  // result on the stack; false makes the expression fail ("exp").
  virtual bool CallFunction(int index, Expression& expression) = 0;
};

class Expression {
 public:
  Expression(Values& values, Cursor& cursor, ExpressionHost& host)
      : values_(values), cursor_(cursor), host_(host) {}

  // Parses one expression at the cursor and pushes its value. False after a syntax
  // problem; the caller then reports "exp" unless a more specific word was reported.
  bool Evaluate();

  // Reads a variable at the cursor (system variable, token or name; a missing name is
  // created as a number) and pushes a reference to it. With `subscripts` a "(" after a
  // string, array or numeric variable gives a slice or element instead; `assign_target`
  // pads a string for a slice that is to be assigned. False when no variable starts here
  // (nothing reported) or after "vspace", "rspace", "subscript", "paren" or "exp".
  bool LookupVariable(bool subscripts, bool assign_target);

  // Removes the top operand and converts it. A text without a digit gives 0 and sets the
  // error flag. PopText converts numbers into the work area; false on "sspace".
  double PopNumber();
  bool PopText(Text* text);

  bool PushNumber(double value);  // rounded to 4 bytes; false on "rspace"
  bool PushText(const uint8_t* data, int length);

  // Stores the top operand into the target at the bottom of the stack (first operand of
  // the statement). False on "sspace" while converting.
  bool Assign();

  Values& values() { return values_; }
  Cursor& cursor() { return cursor_; }
  ExpressionHost& host() { return host_; }

 private:
  bool Level1();
  bool Level2();
  bool Level3();
  bool Level4();
  bool Unary();
  bool Primary();
  bool StringLiteral();
  bool Subscript(int entry, bool assign_target);
  bool Push(const Operand& operand);
  bool IsNumericOperand(const Operand& operand) const;
  double OperandNumber(const Operand& operand);
  bool OperandText(const Operand& operand, Text* text);

  Values& values_;
  Cursor& cursor_;
  ExpressionHost& host_;
};

}  // namespace pixrun
