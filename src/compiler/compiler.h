// Compiler: a syntax tree and a store in, compiled code out. Between the
// parser and the machine: it resolves every name to its slot in the store
// once, picks an instruction for the places of each operation's operands
// (a name, a constant, a value computed before), and lays out where each
// failure goes, so that the code runs what the tree means without walking it.
#pragma once

#include <cstddef>
#include <memory>

#include "ast/ast.h"
#include "compiler/code.h"
#include "runtime/environment.h"
#include "token/level.h"

namespace compiler {

struct Options {
  // A Step after every statement of the program and of loop bodies, where a
  // run can pause. Code for a run that is not stepped has none, and costs
  // nothing more.
  bool steps = false;
  // Level 2's arithmetic ends the run where level 1's wraps.
  token::Level level = token::Level::One;
};

// The code of one node of any kind, for Evaluate: its value is the node's.
Code compile(const ast::Node* node, runtime::Environment& env, Options options = {});

// The code of a program given a statement at a time, so that each statement's
// tree can be dropped as soon as it is compiled.
class ProgramCompiler {
 public:
  explicit ProgramCompiler(runtime::Environment& env, Options options = {});
  ~ProgramCompiler();
  ProgramCompiler(const ProgramCompiler&) = delete;
  ProgramCompiler& operator=(const ProgramCompiler&) = delete;

  // The next statement of the program; last when the program ends with it,
  // and the code's value is then its value. mayHoldLoop false promises the
  // statement holds no loop (the parser knows), which spares a search.
  void add(const ast::Statement& statement, bool last, bool mayHoldLoop = true);
  // Instructions so far: callers run the code in pieces of a bounded size.
  std::size_t size() const;
  // Ends the piece of the statements added since the last start: its code,
  // kept until the next piece starts. Buffers are reused from piece to piece.
  const Code& finishPiece();
  void startPiece();

  // The code under construction (builder.h); compile() uses it too.
  class Builder;

 private:
  std::unique_ptr<Builder> builder;
};

}  // namespace compiler
