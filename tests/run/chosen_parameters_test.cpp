// The chosen-parameters box, the run-control values and their checks, and
// the imposed tensor of INDX = 6.
#include "run/parameters_file.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/generator.hpp"
#include "run_files.hpp"

using namespace model;
using namespace run;

namespace {

// A box line: the text from column 1, blanks up to column 79, "*" in 80.
std::string boxed(const std::string& text) {
  return text + std::string(79 - text.size(), ' ') + "*";
}

const std::string TITLE =
    "Carriere du Pont-Neuf, failles normales et decrochantes, releve de juin 1998 ABC";
static_assert(sizeof("Carriere du Pont-Neuf, failles normales et decrochantes, releve de juin 1998 ABC") == 81);

// The records every run writes before reading the run-control values.
const std::vector<std::string> BOX_HEAD = {
    "",
    "",
    " *******************     PARAMETRES CHOISIS     ********************************",
    boxed(" *"),
    boxed(" *  " + TITLE.substr(0, 59)),
    boxed(" *  " + TITLE.substr(59)),
    boxed(" *"),
};

class ChosenParameters : public RunFiles {
 protected:
  void start(RunContext& run, const std::string& parameters, int NDATA) {
    run.MODI2.TITRE = TITLE;
    run.TIR.NDATA = NDATA;
    openFiles(run, parameters);
  }
  std::int32_t POURC = 0, NTIR = 0, IMP = 0;
};

TEST_F(ChosenParameters, BoxRecordByRecord) {
  RunContext run;
  start(run, "1 80 500 7 2\n", 10);
  chosenParameters(run, POURC, NTIR, IMP);
  std::vector<std::string> want = BOX_HEAD;
  for (const std::string& line : {
           boxed(" *  VALEUR DE INDX CHOISIE 1"),
           boxed(" *  POURC ENTAGE SERVANT A LA MINIMISATION   80"),
           boxed(" *  NOMBRE  DE TIRAGES AU HASARD:   500"),
           boxed(" *  NOMBRE SERVANT A CE TIRAGE          7"),
           boxed(" *  NOMBRE DE TRIS DURANT LA MINIMISATION    50"),
           boxed(" *"),
           "  " + std::string(77, '*'),
       })
    want.push_back(line);
  EXPECT_EQ(reportRecords(run), want);
  EXPECT_EQ(run.TIRAZ.INDX, 1);
  EXPECT_EQ(POURC, 80);
  EXPECT_EQ(NTIR, 500);
  EXPECT_EQ(run.TIRAZ.ISEED, 7);
  EXPECT_EQ(IMP, 2);
  EXPECT_EQ(run.IND.IND, 8);
}

TEST_F(ChosenParameters, GeneratorMovedByIseedValuesUpToTheLargest) {
  // Digits of J^(ISEED + 1) mod 2^36, the state after ISEED values: 7 values,
  // and ISEED = 2147483647, whose one-by-one skip overflowed its counter.
  struct Case {
    const char* text;
    int i1, i2, i3;
  } cases[] = {{"1 80 500 0 0", 3823, 4006, 2903},
               {"1 80 500 7 0", 3331, 2908, 1089},
               {"1 80 500 2147483647 0", 1024, 0, 1}};
  for (const Case& c : cases) {
    RunContext run;
    start(run, c.text, 10);
    chosenParameters(run, POURC, NTIR, IMP);
    EXPECT_EQ(run.RANDOM.i1, c.i1) << c.text;
    EXPECT_EQ(run.RANDOM.i2, c.i2) << c.text;
    EXPECT_EQ(run.RANDOM.i3, c.i3) << c.text;
  }
}

TEST_F(ChosenParameters, IndIsTruncatedPercentageOfKeptData) {
  struct Case {
    const char* text;
    int NDATA, IND;
  } cases[] = {{"1 50 10 0 0", 10, 5}, {"1 100 10 0 0", 7, 7}, {"1 80 10 0 0", 7, 5},
               {"1 99 10 0 0", 300, 297}};
  for (const Case& c : cases) {
    RunContext run;
    start(run, c.text, c.NDATA);
    chosenParameters(run, POURC, NTIR, IMP);
    EXPECT_EQ(run.IND.IND, c.IND) << c.text;
  }
}

TEST_F(ChosenParameters, GeneratorSkipsIseedValues) {
  // The values of a fresh generator.
  RandomBlock fresh;
  float want[9];
  for (float& u : want) RANDUN(fresh, u);
  struct Case {
    const char* text;
    int next;  // index of the value the generator gives next
  } cases[] = {{"1 100 10 0 0", 0}, {"1 100 10 -3 0", 0}, {"1 100 10 1 0", 1},
               {"1 100 10 8 0", 8}};
  for (const Case& c : cases) {
    RunContext run;
    start(run, c.text, 10);
    chosenParameters(run, POURC, NTIR, IMP);
    float u = 0.0f;
    RANDUN(run.RANDOM, u);
    EXPECT_EQ(u, want[c.next]) << c.text;
  }
}

TEST_F(ChosenParameters, ImposedTensorLine) {
  RunContext run;
  start(run, "6 100 0 0 0\n0.5 1.25 -0.3 0.4\n", 10);  // NTIR is not used with INDX = 6
  chosenParameters(run, POURC, NTIR, IMP);
  Vec4 X{};
  imposedTensor(run, X);
  EXPECT_EQ(X(1), 0.5f);
  EXPECT_EQ(X(2), 1.25f);
  EXPECT_EQ(X(3), -0.3f);
  EXPECT_EQ(X(4), 0.4f);
  const std::vector<std::string> records = reportRecords(run);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back(),
            boxed(" *     PSI=  0.5000  TETA=  1.2500  PHI= -0.3000  R=  0.4000"));
}

TEST_F(ChosenParameters, ValuesThatCannotGiveARunEndIt) {
  struct Case {
    const char* text;
    int NDATA;
    const char* message;
  } cases[] = {
      {"0 80 10 0 0", 10, "INDX = 0 .*starting tensor.* 1 to 6"},
      {"7 80 10 0 0", 10, "INDX = 7 .*1 to 6"},
      {"1 80 0 0 0", 10, "NTIR = 0 .*random draws.*minimum 1"},
      {"4 80 -5 0 0", 10, "NTIR = -5 "},
      {"1 80 10 0 0", 0, "holds no data record"},
      {"1 40 10 0 0", 10, "IND = .* = 4 .*best-fitting.*5 to NDATA = 10"},
      {"1 110 10 0 0", 10, "IND = .* = 11 .*5 to NDATA = 10"},
      // 50 + 2^30: a 32-bit product would wrap to 5000, i.e. IND = 50
      {"1 1073741874 10 0 0", 100, "IND = .* = 1073741874 "},
      {"1 80 abc 0 0", 10, "\\.par"},
      {"1 80 10", 10, "\\.par"},
  };
  for (const Case& c : cases) {
    RunContext run;
    start(run, c.text, c.NDATA);
    EXPECT_TRUE(testrun::endsRun([&] { chosenParameters(run, POURC, NTIR, IMP); }, c.message))
        << c.text;
    // What was written is kept as REPORT.failed: the head of the box, and
    // nothing after the read.
    EXPECT_EQ(keptReportRecords(), BOX_HEAD) << c.text;
    std::remove((reportPath + ".failed").c_str());
  }
}

}  // namespace
