// Field tables converted to the data file, end to end: faults drawn from known
// tensors by the test-side generator, written as the data file and in the
// three table forms, must read back through the program's own reader to the
// same planes and slips within the rounding of whole degrees.
#include "data/field_conversion.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_checks.hpp"
#include "data/datum_vectors.hpp"
#include "data/fixed_columns_writer.hpp"
#include "fault_generator.hpp"
#include "regimes.hpp"
#include "layout/io.hpp"

using namespace data;

namespace {

// The table line of each written record.
std::vector<int> linesOf(const ConvertedData& c) {
  std::vector<int> lines;
  for (const TableRow& r : c.recordRows) lines.push_back(r.line);
  return lines;
}

struct Read {
  faultgen::Vec3 normal, slip;
  int number = 0;
  std::string label;
  bool azimuthForm = false;
};

// Every datum of a data file's text as the program reads it: the title line,
// records in the reader's columns up to a strike above 400, each turned into
// its normal and slip by the reader's conversion.
std::vector<Read> readDataFile(const std::string& text) {
  std::vector<Read> out;
  std::size_t pos = text.find('\n') + 1;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    DataRecord R;
    EXPECT_EQ(layout::readInternal(line, DATA_RECORD_LAYOUT, R.DIR, R.PEND, R.QPEND, R.PITCH, R.QPITCH,
                                   R.AZST, R.SENS, R.NUM, R.CODE),
              layout::Outcome::Done)
        << line;
    if (R.DIR > 400) break;
    Vec3 N{}, S{};
    convertDatum(R, N, S);
    out.push_back({{N(1), N(2), N(3)}, {S(1), S(2), S(3)}, R.NUM, std::string(R.CODE.trimmed()), R.AZST != 0});
  }
  return out;
}

// Angles between two readings of one fault, the pair (n, s) being the same
// fault as (-n, -s) (a vertical plane seen from its other side).
struct Gap {
  double normal, slip;
};
Gap gap(const faultgen::Vec3& n1, const faultgen::Vec3& s1, const faultgen::Vec3& n2, const faultgen::Vec3& s2) {
  const double k = faultgen::dot(n1, n2) < 0 ? -1.0 : 1.0;
  const faultgen::Vec3 n{k * n2.x, k * n2.y, k * n2.z}, s{k * s2.x, k * s2.y, k * s2.z};
  return {faultgen::angleDeg(n1, n), faultgen::angleDeg(s1, s)};
}

// TABLE converted, its diagnostics expected to be the data file's checks of
// DATAFILE (the same records written by hand), line by line and word for word.
ConvertedData convertedWithTheDataFilesWarnings(const std::string& table, const std::string& dataFile,
                                                const std::string& title) {
  const ConvertedData c = convertFieldData(table, "t.csv", title);
  std::string fromTable, fromDataFile;
  for (const FieldDiagnostic& d : c.diagnostics)
    fromTable += std::to_string(d.line) + (d.error ? ": error: " : ": ") + d.message + "\n";
  for (const RunWarning& w : checkDataFile(dataFile, "t.dat")) fromDataFile += std::to_string(w.line) + ": " + w.message + "\n";
  EXPECT_EQ(fromTable, fromDataFile);
  return c;
}

TEST(FieldConversion, ThreeFormsRoundTripWithTheDataFile) {
  using faultgen::TableForm;
  const struct {
    TableForm form;
    char delimiter;
    const char* name;
  } forms[] = {{TableForm::Rake, ',', "rake"}, {TableForm::Trend, ';', "trend"}, {TableForm::Pitch, '\t', "pitch"}};
  for (const faultgen::Regime& regime : faultgen::kRegimes) {
    faultgen::Options o;
    o.count = 200;
    o.seed = 31;
    o.minDip = 5;
    o.maxDip = 90;  // vertical planes included
    o.code = "GEN";
    const auto data = faultgen::generate(regime.t, o);
    const std::vector<Read> fromDataFile = readDataFile(faultgen::dataFile(regime.name, data));
    ASSERT_EQ(fromDataFile.size(), data.size());

    for (const auto& f : forms) {
      SCOPED_TRACE(std::string(regime.name) + ", " + f.name + " form");
      const std::string table = faultgen::fieldTable(data, f.form, f.delimiter, 1);
      const ConvertedData c = convertFieldData(table, "gen.csv", "");
      for (const FieldDiagnostic& d : c.diagnostics) ADD_FAILURE() << formatDiagnostic(d);
      // A run of the table adds nothing to what the conversion said.
      for (const RunWarning& w : checkConvertedData(c, "gen.csv")) ADD_FAILURE() << w.line << ": " << w.message;
      ASSERT_EQ(c.rows, o.count);
      EXPECT_EQ(c.dataFileText.substr(0, 8), "gen.csv\n");
      const std::vector<Read> converted = readDataFile(c.dataFileText);
      ASSERT_EQ(converted.size(), data.size());

      double worstTruth = 0, worstPair = 0;
      int azimuthForms = 0;
      for (std::size_t k = 0; k < data.size(); ++k) {
        const faultgen::FaultDatum& d = data[k];
        SCOPED_TRACE(faultgen::dataRecord(d));
        EXPECT_EQ(c.recordRows[k].line, static_cast<int>(k) + 2);
        EXPECT_EQ(converted[k].number, d.number);
        EXPECT_EQ(converted[k].label, "GEN");
        const Gap truth = gap(d.normal, d.slip, converted[k].normal, converted[k].slip);
        const Gap pair = gap(fromDataFile[k].normal, fromDataFile[k].slip, converted[k].normal, converted[k].slip);
        worstTruth = std::max({worstTruth, truth.normal, truth.slip});
        worstPair = std::max({worstPair, pair.normal, pair.slip});
        azimuthForms += converted[k].azimuthForm;
      }
      // Striations given by their trend are written by their azimuth, save
      // where that would lose more (vertical and steep planes).
      if (f.form == TableForm::Trend) {
        EXPECT_GT(azimuthForms, o.count / 4);
        EXPECT_LT(azimuthForms, o.count);
      } else {
        EXPECT_EQ(azimuthForms, 0);
      }
      // The record rounds the table's one decimal to the whole degree: the
      // slip's line turns by at most the half degree of its pitch or azimuth
      // (plus the reader's single precision, under a thousandth), and what it
      // states bounds the loss from the geological truth, give or take the
      // table's own rounding (0.05 on each angle).
      const double FLOAT = 1e-3;
      EXPECT_LE(c.largestRoundingDeg, 0.5 + FLOAT);
      EXPECT_LE(worstTruth, c.largestRoundingDeg + 0.1);
      // The data file's own records are rounded by as much, either way.
      EXPECT_LE(worstPair, 1.0 + FLOAT);
    }
  }
}

// The bundled tables hold the faults of examples/normal.dat, in whole degrees.
TEST(FieldConversion, BundledTablesGiveTheFaultsOfTheExample) {
  std::string dat;
  ASSERT_TRUE(readTextFile(std::string(QUENOR_SOURCE_DIR) + "/examples/normal.dat", dat));
  const std::vector<Read> example = readDataFile(dat);
  ASSERT_EQ(example.size(), 30u);
  for (const char* form : {"rake", "trend", "pitch"}) {
    SCOPED_TRACE(form);
    const std::string name = std::string("normal-") + form + ".csv";
    std::string text;
    ASSERT_TRUE(readTextFile(std::string(QUENOR_SOURCE_DIR) + "/examples/" + name, text));
    const ConvertedData c = convertFieldData(text, "examples/" + name, "");
    for (const FieldDiagnostic& d : c.diagnostics) ADD_FAILURE() << formatDiagnostic(d);
    EXPECT_EQ(c.dataFileText.substr(0, name.size() + 1), name + "\n");
    const std::vector<Read> converted = readDataFile(c.dataFileText);
    ASSERT_EQ(converted.size(), example.size());
    for (std::size_t k = 0; k < example.size(); ++k) {
      EXPECT_EQ(converted[k].number, example[k].number);
      EXPECT_EQ(converted[k].label, "SA");
      const Gap g = gap(example[k].normal, example[k].slip, converted[k].normal, converted[k].slip);
      EXPECT_LE(std::max(g.normal, g.slip), 1.001) << "datum " << example[k].number;
    }
  }
}

TEST(FieldConversion, TitleLinesWarningsAndRowsWithErrors) {
  const std::string table =
      "strike,dip,rake,label\n"
      "10,40,-89.6,North wall\n"
      "20,95,-90,x\n"
      "30,40,-80.6,Quarry\n";
  const ConvertedData c = convertFieldData(table, "field/site-a.csv", "");
  EXPECT_EQ(c.form, "strike, dip, rake");
  EXPECT_EQ(c.rows, 2);
  EXPECT_EQ(linesOf(c), (std::vector<int>{2, 4}));
  EXPECT_NEAR(c.largestRoundingDeg, 0.4, 1e-3);  // rakes -89.6 and -80.6 written as pitches 90 and 81
  EXPECT_EQ(c.dataFileText,
            "site-a.csv\n"
            "   10    40     E   90   N        N                                    1 Nor\n"
            "   30    40     E   81   N        N                                    3 Qua\n"
            "  999\n");
  ASSERT_EQ(c.diagnostics.size(), 2u);
  EXPECT_EQ(formatDiagnostic(c.diagnostics[0]),
            "field/site-a.csv:2: warning: label 'North wall' is cut to 'Nor' in the data file and the text report, "
            "which hold three characters (the JSON and the page keep every label whole; later labels are cut alike)");
  EXPECT_EQ(formatDiagnostic(c.diagnostics[1]), "field/site-a.csv:3: dip 95 is out of range (0 to 90)");
  EXPECT_EQ(convertFieldData(table, "site-a.csv", "Site A").dataFileText.substr(0, 7), "Site A\n");
  // A header that names no form gives no data file.
  const ConvertedData none = convertFieldData("a,b\n1,2\n", "x.csv", "");
  EXPECT_EQ(none.dataFileText, "");
  EXPECT_EQ(none.form, "");
  EXPECT_EQ(none.diagnostics.size(), 1u);
}

TEST(FieldConversion, RecognisesTablesByNameOrHeader) {
  struct {
    const char* name;
    const char* first;
    bool table;
  } cases[] = {
      {"site.csv", "", true},
      {"SITE.TSV", "", true},
      {"site.txt", "# notes\nDip Direction;Dip;Trend;Plunge;Sense\n", true},
      {"site", "\xEF\xBB\xBFstrike\tdip\trake\n", true},
      {"site.dat", "SITE A - FAILLES NORMALES (EXEMPLE SYNTHETIQUE, 30 MESURES)\n  315    43     S", false},
      {"site.dat", "strike dip rake\n", false},  // no delimiter: one column
      // A title that reads as a header, over records: a data file, whose
      // first bytes may stop within a line.
      {"site.dat", "STRIKE, DIP\n  315    43     S", false},
      {"site", "STRIKE, DIP, PITCH (SITE 12)\r\n  315    43     S   83   E        N            1 SA\r\n  999\r\n", false},
      {"site.txt", "strike;dip;rake\n\n   97    68     S   74   E        N\n  999\nstrike;dip;rake\n10;40;-90\n", false},
      // ... but rows of a table under it, or no rows at all, make a table;
      // so does the name.
      {"site.dat", "strike,dip,rake\n  315,   43,   -83\n", true},
      {"site.dat", "strike,dip,rake\n0,90,-90\n", true},
      {"site.dat", "strike,dip,rake\n   97    68     S\n10,40,-90\n", true},  // every line up to the end record
      {"site.dat", "strike,dip,rake\n\n", true},
      {"site.CSV", "STRIKE, DIP\n  315    43     S\n  999\n", true},
      // French headers, in UTF-8 or Latin-1
      {"site.txt", "Direction;Pendage;Quadrant;Azimut strie;Jeu\n10;40;E;30;normale\n", true},
      {"site", "Num\xE9ro\tPendage\tDirection\n", true},
  };
  for (const auto& c : cases) EXPECT_EQ(looksLikeFieldTable(c.name, c.first), c.table) << c.name << ": " << c.first;
}

// A table in the pitch form holds the data file's fields as columns: for
// every strike and every pair of quadrant letters, a row gets the warnings
// the data file's record of the same fields gets, in the same words and on
// the same line (the header and the title are both line 1), and the record
// it converts to reads as that record does.
TEST(FieldConversion, PitchFormWarnsAndReadsAsTheDataFile) {
  int warned = 0;
  for (int strike = 0; strike <= 360; ++strike) {
    std::string table = "strike,dip,dip_quadrant,pitch,pitch_quadrant,sense,number\n";
    std::string dataFile = "SITE\n";
    int number = 0;
    for (const char dq : {'N', 'E', 'S', 'W'}) {
      for (const char pq : {'N', 'E', 'S', 'W'}) {
        ++number;
        table += std::to_string(strike) + ",60," + dq + ",30," + pq + ",D," + std::to_string(number) + "\n";
        DataRecord R;
        R.DIR = strike;
        R.PEND = 60;
        R.QPEND = std::string(1, dq);
        R.PITCH = 30;
        R.QPITCH = std::string(1, pq);
        R.SENS = "D";
        R.NUM = number;
        dataFile += fixedColumnsLine(R) + "\n";
      }
    }
    dataFile += "  999\n";
    SCOPED_TRACE("strike " + std::to_string(strike));
    const ConvertedData c = convertedWithTheDataFilesWarnings(table, dataFile, "");
    if (::testing::Test::HasFailure()) return;
    warned += !c.diagnostics.empty();
    const std::vector<Read> converted = readDataFile(c.dataFileText), direct = readDataFile(dataFile);
    ASSERT_EQ(converted.size(), direct.size());
    for (std::size_t k = 0; k < direct.size(); ++k) {
      const Gap g = gap(direct[k].normal, direct[k].slip, converted[k].normal, converted[k].slip);
      EXPECT_LE(std::max(g.normal, g.slip), 0.01) << "datum " << direct[k].number;
    }
  }
  EXPECT_EQ(warned, 4 * 21 + 1);  // within 10 degrees of 0, 90, 180, 270, and 360
}

// A table in the azimuth form holds the data file's azimuth records as
// columns: for every strike, each dip quadrant letter, a dipping and a
// vertical plane, a row gets the warnings the record gets, in the same words
// and on the same line, and is written as that very record, but where the
// letter is warned about: the record then names the side the letter picked,
// and reads as the data file's. An azimuth of 0 is written 360.
TEST(FieldConversion, AzimuthFormWarnsAndWritesTheDataFilesRecords) {
  int warned = 0;
  for (int strike = 0; strike <= 360; ++strike) {
    std::string table = "strike,dip,dip_quadrant,trend,sense,number\n";
    std::string dataFile = "SITE\n";
    std::vector<bool> near;
    int number = 0;
    for (const char dq : {'N', 'e', 'S', 'W'}) {
      for (const int dip : {60, 90}) {
        ++number;
        // Off the strike and the dip line: every sense decides on a
        // dipping plane, N and I on a vertical one (its line is vertical).
        const int azimuth = (strike + 50) % 360;
        const char sense = dip == 90 ? "NI"[number % 2] : "NIDs"[number % 4];
        table += std::to_string(strike) + "," + std::to_string(dip) + "," + dq + "," + std::to_string(azimuth) +
                 "," + sense + "," + std::to_string(number) + "\n";
        DataRecord R;
        R.DIR = strike;
        R.PEND = dip;
        R.QPEND = std::string(1, dq);
        R.AZST = azimuth == 0 ? 360 : azimuth;
        R.SENS = std::string(1, sense);
        R.NUM = number;
        dataFile += fixedColumnsLine(R) + "\n";
        near.push_back(!dipQuadrantNearStrike(strike, dq).empty());
      }
    }
    dataFile += "  999\n";
    SCOPED_TRACE("strike " + std::to_string(strike));
    const ConvertedData c = convertedWithTheDataFilesWarnings(table, dataFile, "SITE");
    if (::testing::Test::HasFailure()) return;
    EXPECT_TRUE(checkConvertedData(c, "t.csv").empty());
    warned += !c.diagnostics.empty();

    std::istringstream written(c.dataFileText), expected(dataFile);
    const std::vector<Read> converted = readDataFile(c.dataFileText), direct = readDataFile(dataFile);
    ASSERT_EQ(converted.size(), direct.size());
    std::string w, e;
    for (std::size_t k = 0; std::getline(written, w) && std::getline(expected, e); ++k) {
      if (k == 0 || k > near.size() || !near[k - 1]) {
        EXPECT_EQ(w, e);
      } else {
        const Gap g = gap(direct[k - 1].normal, direct[k - 1].slip, converted[k - 1].normal, converted[k - 1].slip);
        EXPECT_LE(std::max(g.normal, g.slip), 0.01) << e;
      }
    }
  }
  EXPECT_EQ(warned, 4 * 21 + 1);  // within 10 degrees of 0, 90, 180, 270, and 360
}

// A French export, semicolons and decimal commas, French headers and words,
// in UTF-8 or Latin-1, converts to the data file of the English table of
// the same faults; a delimiter or decimal mark the caller names is used.
TEST(FieldConversion, FrenchExportConvertsAsTheEnglishTable) {
  const std::string english =
      "dip_direction,dip,trend,plunge,sense,number,label\n"
      "225.4,43,215.4,43,N,1,SA\n"
      "109.5,61,27.5,14,D,7,SA\n"
      "69.4,52,134.4,28,I,8,SA\n"
      "21.3,71,109.2,1,S,10,SA\n";
  const std::string frenchRows =
      "225,4;43;215,4;43;normale;1;SA;S1;frais\n"
      "109,5;61;27,5;14;Dextre;7;SA;S1;\n"
      "69,4;52;134,4;28;chevauchante;8;SA;S1;\n"
      "21,3;71;109,2;1;SENESTRE;10;SA;S1;\n";
  const std::string utf8 =
      "Direction de pendage;Pendage;Azimut strie;Plongement strie;Jeu;Num\xC3\xA9ro;\xC3\x89tiquette;Station;"
      "Remarque\n" +
      frenchRows;
  std::string latin1 =
      "Direction de pendage;Pendage;Azimut strie;Plongement strie;Jeu;Num\xE9ro;\xC9tiquette;Station;Remarque\n" +
      frenchRows;
  const std::size_t senestre = latin1.find("SENESTRE");
  latin1.replace(senestre, 8, "S\xC9NESTRE");
  const ConvertedData want = convertFieldData(english, "site.csv", "SITE");
  ASSERT_TRUE(want.diagnostics.empty());
  ASSERT_EQ(want.rows, 4);
  const struct {
    const char* what;
    std::string text;
    CsvLayout layout;
  } cases[] = {
      {"UTF-8", utf8, {}},
      {"Latin-1", latin1, {}},
      {"separator and decimal mark given", utf8, {';', ','}},
      {"tabs", [&] {
         std::string t = utf8;
         std::replace(t.begin(), t.end(), ';', '\t');
         return t;
       }(),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ConvertedData got = convertFieldData(c.text, "site.csv", "SITE", c.layout);
    for (const FieldDiagnostic& d : got.diagnostics) ADD_FAILURE() << formatDiagnostic(d);
    EXPECT_EQ(got.dataFileText, want.dataFileText);
  }
  // Decimal points named for decimal commas: each one is an error.
  const ConvertedData points = convertFieldData(utf8, "site.csv", "SITE", {0, '.'});
  ASSERT_EQ(points.diagnostics.size(), 8u);
  EXPECT_EQ(formatDiagnostic(points.diagnostics[0]),
            "site.csv:2: Direction de pendage '225,4' is not a number (the table's decimals take a point; "
            "--decimal , reads commas)");
}

// A line break in a quoted field refuses its row, and the row only: no
// record is split, the rows after it keep their lines, and a field after
// one running over lines is placed on the line it starts on.
TEST(FieldConversion, LineBreakInAFieldAddsNoRecord) {
  const ConvertedData c = convertFieldData(
      "strike,dip,rake,label\n10,40,-90,SA\n20,40,-90,\"S\nA\"\n\"1\r\n0\",40,-90,\"a\nb\"\n40,40,-80,SB\n", "t.csv", "");
  std::string all;
  for (const FieldDiagnostic& d : c.diagnostics) all += formatDiagnostic(d) + " [" + d.column + "]\n";
  const std::string TAIL = "): a record of the data file is one line; write the field on one line";
  EXPECT_EQ(all, "t.csv:3: label holds a line break (the quoted field runs on to line 4" + TAIL + " [label]\n" +
                     "t.csv:5: strike holds a line break (the quoted field runs on to line 6" + TAIL + " [strike]\n" +
                     "t.csv:5: label holds a line break (the quoted field runs on to line 7" + TAIL + " [label]\n");
  EXPECT_EQ(linesOf(c), (std::vector<int>{2, 8}));
  EXPECT_EQ(c.dataFileText,
            "t.csv\n"
            "   10    40     E   90   N        N                                    1 SA\n"
            "   40    40     E   80   N        N                                    4 SB\n"
            "  999\n");
}

// Lines of the converted data file map to the table's: a record to its
// row's line, the title, the end record and beyond to the table as a whole.
TEST(FieldConversion, ConvertedLinesMapToTheTable) {
  std::vector<TableRow> rows(2);
  rows[0].line = 7;
  rows[1].line = 9;
  const int cases[][2] = {{1, 0}, {2, 7}, {3, 9}, {4, 0}, {0, 0}, {-1, 0}, {100, 0}};
  for (const auto& c : cases) EXPECT_EQ(tableLine(rows, c[0]), c[1]) << c[0];
  ConvertedData c;
  c.dataFileText =
      "T\n"
      "   10    40     E   90   N        N                                    1 Nor\n"
      "   30    40     E   81   N        N\n"
      "  999\n";
  c.recordRows = rows;
  const std::vector<RunWarning> w = checkConvertedData(c, "t.csv");
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].file, "t.csv");
  EXPECT_EQ(w[0].line, 9);
  EXPECT_EQ(w[0].message.substr(0, 24), "datum number is blank (c");
}

// A site holds any number of faults: a table of 1,200 rows converts whole,
// numbered by their rows; those numbered beyond the record's three columns
// are written as number 0, their numbers kept, and the checks of the data
// file say nothing of the repeated 0.
TEST(FieldConversion, EveryRowOfALargeTable) {
  const std::string head = "# site\n#\n#\n#\n\nstrike,dip,rake\n";  // the header on line 6
  std::string rows;
  for (int k = 0; k < 1200; ++k) rows += std::to_string(k % 360) + ",40,-90\n";
  const ConvertedData c = convertFieldData(head + rows, "t.csv", "");
  EXPECT_TRUE(c.diagnostics.empty());
  ASSERT_EQ(c.rows, 1200);
  EXPECT_EQ(c.recordRows.back().line, 1206);
  EXPECT_EQ(c.recordRows[998].number, 999);
  EXPECT_EQ(c.recordRows.back().number, 1200);
  std::vector<std::string> lines;
  std::istringstream text(c.dataFileText);
  for (std::string l; std::getline(text, l);) lines.push_back(l);
  EXPECT_EQ(lines[999].substr(69, 3), "999");
  EXPECT_EQ(lines[1000].substr(69, 3), "  0");
  EXPECT_EQ(lines[1200].substr(69, 3), "  0");
  EXPECT_TRUE(checkConvertedData(c, "t.csv").empty());
}

// The examples of the four forms in docs/formats.md convert without a word.
TEST(FieldConversion, ReadmeExamplesConvert) {
  std::string readme;
  ASSERT_TRUE(readTextFile(std::string(QUENOR_SOURCE_DIR) + "/docs/formats.md", readme));
  int blocks = 0;
  for (std::size_t at = readme.find("```\n"); at != std::string::npos; at = readme.find("```\n", at + 4)) {
    const std::size_t begin = at + 4, end = readme.find("```", begin);
    if (end == std::string::npos) break;
    const std::string block = readme.substr(begin, end - begin);
    at = end;
    if (block.find(",number,label\n") == std::string::npos) continue;
    ++blocks;
    std::string text;  // the block's lines without their indentation
    std::istringstream lines(block);
    for (std::string line; std::getline(lines, line);) {
      line.erase(0, line.find_first_not_of(' '));
      if (!line.empty()) text += line + "\n";
    }
    const ConvertedData c = convertFieldData(text, "formats.md", "");
    for (const FieldDiagnostic& d : c.diagnostics) ADD_FAILURE() << formatDiagnostic(d) << "\n" << text;
    EXPECT_EQ(c.rows, 3) << text;
  }
  EXPECT_EQ(blocks, 4);
}

}  // namespace
