// The parameters file read front to back: the selection part, then the run
// control (and the imposed tensor for INDX = 6).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/parameters_file.hpp"
#include "run_files.hpp"

using namespace run;

namespace {

// Builds one integer per line, from FIRST to LAST inclusive; lines(1, 3) gives "1\n2\n3\n".
std::string lines(int first, int last) {
  std::string s;
  for (int I = first; I <= last; ++I) s += std::to_string(I) + "\n";
  return s;
}

// One parameters file text, with the selection part (ISEL, IECHO, LIST) and run-control values
// that reading it is expected to give.
struct FileCase {
  const char* what;
  std::string text;
  int ISEL, IECHO;
  std::vector<int> LIST;
  int INDX, POURC, NTIR, ISEED, IMP;
};

const FileCase FILE_CASES[] = {
    {"no list when ISEL is 1", "1 1\n1 80 500 7 2\n", 1, 1, {}, 1, 80, 500, 7, 2},
    {"list over several lines", "0 1\n12 14\n27\n33 999 44\n2 60 100 0 1\n", 0, 1,
     {12, 14, 27, 33}, 2, 60, 100, 0, 1},
    {"zero skipped", "3 0\n5 0 7 999\n1 100 5 0 0\n", 3, 0, {5, 7}, 1, 100, 5, 0, 0},
    {"999 first", "0 0\n999 5 6\n1 100 5 0 0\n", 0, 0, {}, 1, 100, 5, 0, 0},
    {"20 lines without 999: the 21st is dropped",
     "0 0\n" + lines(1, 20) + "not numbers\n4 90 9 3 1\n", 0, 0,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 4, 90, 9, 3, 1},
    {"several blanks, columns 1 and 80",
     "0 0\n4          5" + std::string(66, ' ') + "77\n8   999\n1 100 5 0 0\n", 0, 0,
     {4, 5, 77, 8}, 1, 100, 5, 0, 0},
    {"signs and repeats kept as they are", "-1 0\n-3 -3 +4 999\n1 100 5 0 0\n", -1, 0,
     {-3, -3, 4}, 1, 100, 5, 0, 0},
    {"tokens wider than 9 characters", "0 0\n0000000012 -2147483648 999\n1 100 5 0 0\n", 0, 0,
     {12, -2147483648}, 1, 100, 5, 0, 0},
    {"group 1 over two lines, rest ignored", "0\n1 junk\n12 999\n1 100 5 0 0 junk\n", 0, 1,
     {12}, 1, 100, 5, 0, 0},
    {"200 numbers in 20 lines", "0 0\n" + [] {
       // Twenty lines of ten numbers each, 1 to 200, with no 999; the expected list below holds
       // all 200, and the "dropped" line after them is skipped before the run control.
       std::string s;
       for (int L = 0; L < 20; ++L) {
         for (int I = 1; I <= 10; ++I) s += std::to_string(L * 10 + I) + " ";
         s += "\n";
       }
       return s;
     }() + "dropped\n1 100 5 0 0\n", 0, 0, [] {
       std::vector<int> v;
       for (int I = 1; I <= 200; ++I) v.push_back(I);
       return v;
     }(), 1, 100, 5, 0, 0},
};

class ParametersFile : public RunFiles {};

TEST_F(ParametersFile, SelectionPartThenRunControl) {
  for (const FileCase& c : FILE_CASES) {
    RunContext run;
    // The run control derives IND from POURC and NDATA and ends the run unless IND lies in 5 to
    // NDATA; with NDATA = 100, every POURC in the cases (60 to 100) passes, e.g. 60 gives IND =
    // 60.
    run.TIR.NDATA = 100;
    openFiles(run, c.text);
    // ENREG must read unit 3 first: chosenParameters takes the line after the selection part.
    ENREG(run);
    EXPECT_EQ(run.EEETC.ISEL, c.ISEL) << c.what;
    EXPECT_EQ(run.EEETC.IECHO, c.IECHO) << c.what;
    // ASSERT, not EXPECT, so a wrong count cannot index c.LIST past its end; LIST itself counts
    // from 1.
    ASSERT_EQ(run.EEET.NLIST, static_cast<int>(c.LIST.size())) << c.what;
    for (int I = 1; I <= run.EEET.NLIST; ++I) EXPECT_EQ(run.EEET.LIST(I), c.LIST[I - 1]) << c.what;

    std::int32_t POURC = 0, NTIR = 0, IMP = 0;
    chosenParameters(run, POURC, NTIR, IMP);
    EXPECT_EQ(run.TIRAZ.INDX, c.INDX) << c.what;
    EXPECT_EQ(POURC, c.POURC) << c.what;
    EXPECT_EQ(NTIR, c.NTIR) << c.what;
    EXPECT_EQ(run.TIRAZ.ISEED, c.ISEED) << c.what;
    EXPECT_EQ(IMP, c.IMP) << c.what;
  }
}

TEST_F(ParametersFile, EndOfFileEndsTheListQuietly) {
  RunContext run;
  // The list has no closing 999 and the file ends after it.
  openFiles(run, "0 0\n12 14\n");
  ENREG(run);
  ASSERT_EQ(run.EEET.NLIST, 2);
  EXPECT_EQ(run.EEET.LIST(2), 14);
  // ... and the run then stops at the run-control read.
  run.TIR.NDATA = 10;
  std::int32_t POURC = 0, NTIR = 0, IMP = 0;
  // "\\.par" is a regular expression that the ending message must contain, so it names the
  // parameters file.
  EXPECT_TRUE(testrun::endsRun([&] { chosenParameters(run, POURC, NTIR, IMP); }, "\\.par"));
}

TEST_F(ParametersFile, GroupFourLineIsLeftForItsReader) {
  RunContext run;
  // INDX = 1 reads no group 4: the line stays unread after the run control.
  run.TIR.NDATA = 10;
  // The third line has the shape of a group 4 line.
  openFiles(run, "1 0\n1 80 10 0 0\n120 30 300 60 0.4\n");
  ENREG(run);
  std::int32_t POURC = 0, NTIR = 0, IMP = 0;
  chosenParameters(run, POURC, NTIR, IMP);
  std::int32_t DIR1 = 0, PEND1 = 0;
  // Reading unit 3 here gets the third line's first two values, which shows that chosenParameters
  // left that line unread.
  layout::listRead(run.io, 3, DIR1, PEND1);
  EXPECT_EQ(DIR1, 120);
  EXPECT_EQ(PEND1, 30);
}

TEST_F(ParametersFile, SelectionFailuresEndTheRun) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"0 0\n12 1a 999\n", "\\.par.* line 2.*'1a' in the selection list is not an integer"},
      {"0 0\n7\n12345678901 999\n", "\\.par.* line 3.*12345678901.*32-bit"},
      {"x 1\n", "\\.par"},
      {"", "\\.par"},
  };
  for (const Case& c : cases) {
    RunContext run;
    openFiles(run, c.text);
    EXPECT_TRUE(testrun::endsRun([&] { ENREG(run); }, c.message)) << c.text;
  }
  // 201 numbers: one past the room of the list.
  RunContext run;
  // Ten lines of twenty numbers fill the 200-number list; "201" on the next line is one number too
  // many, and 999 comes only after it.
  std::string text = "0 0\n";
  for (int L = 0; L < 10; ++L) {
    for (int I = 1; I <= 20; ++I) text += std::to_string(L * 20 + I) + " ";
    text += "\n";
  }
  openFiles(run, text + "201 999\n");
  EXPECT_TRUE(testrun::endsRun([&] { ENREG(run); }, "more than 200 numbers"));
}

}  // namespace
