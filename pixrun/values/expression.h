// The expression evaluator and variable lookup: parses at the cursor of the current line
// and leaves its results on the operand stack.
#pragma once

#include <cstdint>

#include <vector>

#include "pixrun/values/cursor.h"
#include "pixrun/values/decoded_expressions.h"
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

  // Expressions of program lines (the cursor's `program` set) are decoded once into
  // `decoded`, by their offset from `program_base`; nullptr: every run parses the text.
  void UseDecoded(DecodedExpressions* decoded, const uint8_t* program_base);

  Values& values() { return values_; }
  Cursor& cursor() { return cursor_; }
  ExpressionHost& host() { return host_; }

 private:
  bool Parse();
  bool Replay(const DecodedExpressions::Decoded& decoded);
  // Records a step of the expression being decoded.
  void Note(StepKind kind, uint8_t op = 0, int value = 0, int length = 0, float number = 0);
  // An error report; an expression that reports is not kept decoded.
  void Report(const char* word);
  bool ApplyLogic(uint8_t op);
  bool ApplyCompare(uint8_t outcomes);
  bool ApplySum(uint8_t op);
  bool ApplyJoin();
  bool ApplyProduct(uint8_t op);
  bool ApplyNegate(uint8_t op);
  bool PushSystemNumber(uint8_t letter);
  bool KnownName(int* entry, int* length) const;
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
  DecodedExpressions* decoded_ = nullptr;
  const uint8_t* program_base_ = nullptr;
  bool recording_ = false;       // the outermost Evaluate is decoding its expression
  bool keep_recording_ = false;  // nothing so far keeps it from being kept
  std::vector<ExpressionStep> recorded_;
};

}  // namespace pixrun
