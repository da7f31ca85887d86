// Deviation histogram: class lines, running totals, data numbers 27 to a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/histogram.hpp"
#include "report_capture.hpp"
#include "context/run_context.hpp"

using namespace report;

namespace {

// Three records, a blank line, the column titles and another blank line, open every histogram
// report; with no data they are the whole report.
const std::vector<std::string> HEADING = {
    "", " GAMME         NBRE    INDICE DES VALEURS DANS CETTE GAMME", ""};

// Ranked deviations: ECART(r) ascending, IORD(r) the datum, NUM(datum) its number.
std::vector<std::string> histogram(const std::vector<float>& ecart,
                                   const std::vector<int>& iord, const std::vector<int>& num) {
  // DataReals and DataInts are 1-based, so element i of each vector goes to index i + 1; iord must
  // hold at least as many entries as ecart.
  DataReals ECART{};
  DataInts IORD{};
  for (std::size_t i = 0; i < ecart.size(); ++i) {
    ECART(static_cast<int>(i) + 1) = ecart[i];
    IORD(static_cast<int>(i) + 1) = iord[i];
  }
  // The printed numbers come from run.MODI1.NUM indexed by the IORD value, not by rank: with
  // IORD(1) = 2 and NUM(2) = 345, rank 1 prints 345.
  RunContext run;
  for (std::size_t i = 0; i < num.size(); ++i) run.MODI1.NUM(static_cast<int>(i) + 1) = num[i];
  // The section's records are read back from unit 8; the 21 passed here matches the 21 classes
  // printed by OppositeSenseFallsInTheLastClass.
  return captureReport(run, [&] { HISTO(run, IORD, ECART, static_cast<int>(ecart.size()), 21); });
}

// Expectations then list only the class lines, while the comparison still covers the heading.
std::vector<std::string> withHeading(std::vector<std::string> lines) {
  lines.insert(lines.begin(), HEADING.begin(), HEADING.end());
  return lines;
}

// Right-justifies v in four columns like an I4 field: 7 gives "   7", 30 gives "  30".
std::string i4(int v) {
  std::string s = std::to_string(v);
  return blanks(4 - static_cast<int>(s.size())) + s;
}

}  // namespace

TEST(Histogram, NoDataGivesTheHeadingOnly) {
  EXPECT_EQ(histogram({}, {}, {}), HEADING);
}

// Classes are 0.1 wide, so 0.05 falls in class 1 and 0.25 in class 3. The running total reads 1,
// 1, 2 because the empty class 2 keeps the count of class 1.
TEST(Histogram, ClassesUpToTheLastDatumWithRunningTotal) {
  // Datum 2 (number 345) deviates 0.05, datum 1 (number 12) 0.25: class 2 is
  // empty but printed, and nothing follows class 3.
  EXPECT_EQ(histogram({0.05f, 0.25f}, {2, 1}, {12, 345}), withHeading({
                                                              "   1    0-  6    1     345",
                                                              "   2    6- 11    1",
                                                              "   3   11- 17    2      12",
                                                          }));
}

// The classes handed back are the ones printed, in the same numbers.
TEST(Histogram, ReturnsThePrintedClasses) {
  // These are the same two data as the test above, but the returned HistogramClass values are
  // checked here: radian bounds, rounded degree bounds, running total and the datum numbers of
  // each class.
  RunContext run;
  DataReals ECART{};
  DataInts IORD{};
  ECART(1) = 0.05f, ECART(2) = 0.25f;
  IORD(1) = 2, IORD(2) = 1;
  run.MODI1.NUM(1) = 12, run.MODI1.NUM(2) = 345;
  std::vector<HistogramClass> classes;
  captureReport(run, [&] { classes = HISTO(run, IORD, ECART, 2, 21); });
  ASSERT_EQ(classes.size(), 3u);
  const struct {
    int lowDeg, highDeg;
    float low, high;
    int cumulative;
    std::vector<std::int32_t> numbers;
  } expected[] = {{0, 6, 0.0f, 0.1f, 1, {345}}, {6, 11, 0.1f, 0.2f, 1, {}}, {11, 17, 0.2f, 0.3f, 2, {12}}};
  // Streaming k + 1 labels any failure with the 1-based class number.
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(classes[k].lowDeg, expected[k].lowDeg) << k + 1;
    EXPECT_EQ(classes[k].highDeg, expected[k].highDeg) << k + 1;
    EXPECT_EQ(classes[k].low, expected[k].low) << k + 1;
    EXPECT_EQ(classes[k].high, expected[k].high) << k + 1;
    EXPECT_EQ(classes[k].cumulative, expected[k].cumulative) << k + 1;
    EXPECT_EQ(classes[k].numbers, expected[k].numbers) << k + 1;
  }
}

TEST(Histogram, LowerBoundBelongsToItsClass) {
  // A deviation of exactly 0.1 is the lower bound of class 2, so it is counted there and class 1
  // prints 0.
  EXPECT_EQ(histogram({0.1f}, {1}, {9}), withHeading({
                                             "   1    0-  6    0",
                                             "   2    6- 11    1       9",
                                         }));
}

TEST(Histogram, OppositeSenseFallsInTheLastClass) {
  // Every class is printed up to class 21; this also shows the rounded bounds.
  EXPECT_EQ(histogram({3.1415929f}, {1}, {5}), withHeading({
                                                   "   1    0-  6    0",
                                                   "   2    6- 11    0",
                                                   "   3   11- 17    0",
                                                   "   4   17- 23    0",
                                                   "   5   23- 29    0",
                                                   "   6   29- 34    0",
                                                   "   7   34- 40    0",
                                                   "   8   40- 46    0",
                                                   "   9   46- 52    0",
                                                   "  10   52- 57    0",
                                                   "  11   57- 69    0",
                                                   "  12   69- 80    0",
                                                   "  13   80- 92    0",
                                                   "  14   92-103    0",
                                                   "  15  103-115    0",
                                                   "  16  115-126    0",
                                                   "  17  126-138    0",
                                                   "  18  138-149    0",
                                                   "  19  149-160    0",
                                                   "  20  160-172    0",
                                                   "  21  172-183    1       5",
                                               }));
}

TEST(Histogram, LongClassesWrapOntoFurtherLines) {
  // 30 data: 27 numbers on the class line, 3 on a line that starts after 22
  // blanks. 60 data: the 55th to 60th numbers reuse the layout from its start
  // (I3, I3, I3, I4, then I4 fields).
  for (int n : {30, 60}) {
    // Every datum deviates 0.01, so all n fall in class 1, whose count is n; iord and num are the
    // identity, so numbers 1 to n print in order.
    std::vector<float> ecart(static_cast<std::size_t>(n), 0.01f);
    std::vector<int> iord, num;
    for (int i = 1; i <= n; ++i) {
      iord.push_back(i);
      num.push_back(i);
    }
    // The class line holds the class fields, the count i4(n), four blanks and then the first 27
    // numbers.
    std::string first = "   1    0-  6 " + i4(n) + "    ";
    for (int i = 1; i <= 27; ++i) first += i4(i);
    std::string second = blanks(22);
    // The second line takes numbers 28 up to n or 54, whichever is smaller, so it holds at most 27
    // numbers.
    for (int i = 28; i <= (n < 54 ? n : 54); ++i) second += i4(i);
    std::vector<std::string> expected = {first, second};
    // Only n = 60 goes past 54 numbers, so only that case needs a third line.
    if (n == 60) expected.push_back("  55   56- 57   58      59  60");
    EXPECT_EQ(histogram(ecart, iord, num), withHeading(expected)) << n << " data";
  }
}
