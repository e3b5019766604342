// An exercise: a program whose comment block at the top gives a title, a
// statement, the givens bound before the learner's program runs, and cases
// with their givens, their LIRE input and the results expected of them. The
// file still runs as a program; only the block is read here, as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "token/level.h"

namespace exercise {

// A given's or a result's value: an integer, or vrai / faux.
struct Value {
  enum class Kind : std::uint8_t { Integer, Boolean };
  Kind kind = Kind::Integer;
  std::int64_t number = 0;  // for Integer
  bool truth = false;       // for Boolean
  bool operator==(const Value& other) const = default;
};

// "12", "-3", "vrai", "faux": the texts the report shows.
std::string valueText(const Value& value);

struct Binding {
  std::string name;
  Value value;
};

// "a = 12, b = 18", as a case line writes it.
std::string bindingsText(const std::vector<Binding>& bindings);

struct Case {
  std::size_t line = 0;           // the line (from 1) of its CAS
  std::vector<Binding> givens;    // bound before the program runs
  std::vector<std::string> input; // one line for each LIRE, in order
  std::vector<Binding> expected;  // final values of variables
  std::vector<std::string> shown; // the lines AFFICHER writes, when checked
  bool checksShown = false;       // some AFFICHE line was given
};

// A line of the block, kept so that the block can be written again with
// other expected results.
struct BlockLine {
  enum class Kind : std::uint8_t { Text, CaseStart, Input, Expected, Shown };
  Kind kind = Kind::Text;
  std::string text;        // as written, without its line end
  std::size_t caseIndex = 0;  // for every kind but Text
};

struct Exercise {
  token::Level level = token::Level::One;
  std::string title;
  std::vector<std::string> statement;  // its lines, as written
  std::vector<std::string> givenNames;   // DONNÉES
  std::vector<std::string> resultNames;  // RÉSULTATS
  std::vector<Case> cases;
  // The level line when there is one, then every line of the block.
  std::string levelLine;
  std::vector<BlockLine> block;

  bool isGiven(std::string_view name) const;
};

// What is wrong with a line of the block, in French.
struct Problem {
  std::size_t line = 0;  // from 1
  std::string message;
};

struct Reading {
  Exercise exercise;
  std::vector<Problem> problems;  // empty when the exercise can be used
};

// Reads the comment block at the top of source.
Reading read(std::string_view source);

// The cases that expect nothing, which no program could fail: an exercise
// to grade with needs its results, which --exercice fills in.
std::vector<Problem> uncheckedCases(const Exercise& exercise);

// At most this many problems are kept: past them the first ones are what to
// fix, and a file of garbage must not grow a list without bound.
inline constexpr std::size_t kMaxProblems = 20;

}  // namespace exercise
