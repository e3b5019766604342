// An exercise and a learner's program graded for the page: the same cases,
// verdicts and trace as the console's --corriger, as JSON. The expected
// values are worked out by hand from the exercises' statements.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "web/exercise_json.h"

namespace {

std::string exoFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << path;
  return text.str();
}

const std::string kExoSomme = "examples/exercices/somme.sorvane";
constexpr std::chrono::milliseconds kExoLimit{2000};

TEST(WebExercise, ReadsTitleStatementLevelAndCaseCount) {
  const std::string json = web::exerciseJson(exoFile(kExoSomme));
  EXPECT_NE(json.find("\"problems\":[]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"title\":\"Somme des entiers de 1 à n\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"statement\":[\"Calculez dans la variable somme la somme 1 + 2 + 3 + ... + n.\""),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"level\":1"), std::string::npos) << json;
  EXPECT_NE(json.find("\"cases\":4"), std::string::npos) << json;

  const std::string two = web::exerciseJson(exoFile("examples/exercices/syracuse.sorvane"));
  EXPECT_NE(two.find("\"title\":\"La suite de Syracuse\""), std::string::npos) << two;
  EXPECT_NE(two.find("\"level\":2"), std::string::npos) << two;
  EXPECT_NE(two.find("\"cases\":3"), std::string::npos) << two;
}

TEST(WebExercise, APlainProgramOrACaseWithoutResultIsNoExerciseToGrade) {
  for (const std::string& text : {std::string("x = 1\n"),
                                 std::string("# EXERCICE : t\n# DONNÉES : n\n# RÉSULTATS : s\n# CAS : n = 1\ns = n\n")}) {
    const std::string read = web::exerciseJson(text);
    EXPECT_EQ(read.find("\"problems\":[]"), std::string::npos) << read;
    EXPECT_NE(read.find("\"line\":"), std::string::npos) << read;
    const std::string graded = web::gradeJson(text, "s = 1\n", kExoLimit);
    EXPECT_EQ(graded.rfind("{\"problems\":[{\"line\":", 0), 0u) << graded;
    EXPECT_EQ(graded.find("\"cases\""), std::string::npos) << graded;
  }
}

TEST(WebExercise, TheSolutionsPassEveryCase) {
  struct Row {
    const char* name;
    const char* total;
  };
  for (const Row row : {Row{"somme", "4"}, Row{"syracuse", "3"}}) {
    const std::string json = web::gradeJson(exoFile(std::string("examples/exercices/") + row.name + ".sorvane"),
                                            exoFile(std::string("examples/exercices/corriges/") + row.name + ".sorvane"),
                                            kExoLimit);
    EXPECT_NE(json.find(std::string("\"passed\":") + row.total + ",\"total\":" + row.total), std::string::npos) << json;
    EXPECT_EQ(json.find("\"passed\":false"), std::string::npos) << json;
    EXPECT_NE(json.find("\"firstFailed\":-1,\"trace\":null"), std::string::npos) << json;
    EXPECT_NE(json.find("\"errors\":[]"), std::string::npos) << json;
  }
}

TEST(WebExercise, AWrongProgramFailsTheCasesItGetsWrongWithTheirValuesAndTheFirstOnesTrace) {
  // somme = n is right for n = 0 and n = 1 only: 10 gives 10, not 55.
  const std::string json = web::gradeJson(exoFile(kExoSomme), "somme = n\n", kExoLimit);
  EXPECT_NE(json.find("\"passed\":2,\"total\":4"), std::string::npos) << json;
  EXPECT_NE(json.find("{\"passed\":false,\"givens\":\"n = 10\",\"input\":[],\"expected\":\"somme = 55\","
                      "\"end\":\"finished\",\"failure\":\"\",\"obtained\":\"somme = 10\""),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"obtained\":\"somme = 100\""), std::string::npos) << json;
  EXPECT_NE(json.find("{\"passed\":true,\"givens\":\"n = 1\""), std::string::npos) << json;
  // The third case's trace: one statement, on line 1.
  EXPECT_NE(json.find("\"firstFailed\":2,\"trace\":{"), std::string::npos) << json;
  EXPECT_NE(json.find("\"rows\":[{\"step\":1,\"line\":1,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"steps\":1,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"traceCut\":false"), std::string::npos) << json;
}

TEST(WebExercise, AGivenOverwrittenALoopTooLongAndAFailureAreSaid) {
  const std::string overwritten = web::gradeJson(exoFile(kExoSomme), "somme = 0\nn = 3\nsomme = 6\n", kExoLimit);
  EXPECT_NE(overwritten.find("\"overwrites\":[{\"line\":2,\"name\":\"n\"}]"), std::string::npos) << overwritten;
  EXPECT_NE(overwritten.find("\"passed\":0,\"total\":4"), std::string::npos) << overwritten;

  const std::string endless = web::gradeJson(exoFile(kExoSomme), "somme = 0\nBOUCLE i DE 1 A 1000000000000\nsomme = somme + 1\nFIN\n",
                                             std::chrono::milliseconds(50));
  EXPECT_NE(endless.find("\"passed\":0,\"total\":4"), std::string::npos) << endless;
  EXPECT_NE(endless.find("\"end\":\"tooLong\""), std::string::npos) << endless;
  EXPECT_EQ(endless.find("\"end\":\"finished\""), std::string::npos) << endless;
  // The trace stops at its twenty rows, and says the program went on.
  EXPECT_NE(endless.find("\"step\":20,"), std::string::npos) << endless;
  EXPECT_EQ(endless.find("\"step\":21,"), std::string::npos) << endless;
  EXPECT_NE(endless.find("\"traceCut\":true"), std::string::npos) << endless;

  const std::string failing = web::gradeJson(exoFile(kExoSomme), "somme = 1 / (n - n)\n", kExoLimit);
  EXPECT_NE(failing.find("\"passed\":0,\"total\":4"), std::string::npos) << failing;
  EXPECT_NE(failing.find("\"end\":\"failed\",\"failure\":\""), std::string::npos) << failing;
  EXPECT_EQ(failing.find("\"end\":\"failed\",\"failure\":\"\""), std::string::npos) << failing;
}

TEST(WebExercise, CheckerErrorsComeWithTheGrade) {
  // A BOUCLE without its FIN is an error, at line 2, column 1; n, a given,
  // read before any assignment, is no warning, and warnings are left out.
  const std::string json =
      web::gradeJson(exoFile(kExoSomme), "somme = 0\nBOUCLE i DE 1 A n\nsomme = somme + i\n", kExoLimit);
  EXPECT_NE(json.find("\"errors\":[{\"line\":2,\"column\":1,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"severity\":\"erreur\""), std::string::npos) << json;
  EXPECT_EQ(json.find("\"severity\":\"attention\""), std::string::npos) << json;
  // The loop's body runs to the end of the file, which sums 1..n: the
  // error is told, and the cases still pass.
  EXPECT_NE(json.find("\"passed\":4,\"total\":4"), std::string::npos) << json;
}

}  // namespace
