// Field tables read into planes and slip vectors: the rake convention by hand,
// the forms and their column names, and every check with its message.
#include "data/field_faults.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/datum_vectors.hpp"
#include "data/field_conversion.hpp"
#include "data/fixed_columns_writer.hpp"

using namespace data;

using field::Dir3;

namespace {

const double C30 = std::sqrt(3.0) / 2.0;
const double DEG = 3.14159265358979323846 / 180.0;

void expectNear(const Dir3& got, const Dir3& want, double tol, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Strike 0, dip 30: the plane dips east, its downward normal is
// (-sin 30, 0, -cos 30). Rake 90 moves the hanging wall up the dip (west
// and up: reverse), -90 down it (normal), 0 along the strike toward north
// (seen from the footwall to the west, to the left: left-lateral), 180
// toward south (right-lateral). The record written for each reads back to
// the same vectors through the program's own reader, with the sense letter
// of that motion.
TEST(FieldFaults, RakeConventionByHand) {
  struct Case {
    const char* rake;
    Dir3 slip;
    char sense;  // the written record's
    int pitch;
  } cases[] = {
      {"90", {-C30, 0, 0.5}, 'I', 90},
      {"-90", {C30, 0, -0.5}, 'N', 90},
      {"0", {0, 1, 0}, 'S', 0},
      {"180", {0, -1, 0}, 'D', 0},
      {"-180", {0, -1, 0}, 'D', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("rake ") + c.rake);
    const FieldTable t = readFieldFaults(std::string("strike,dip,rake\n0,30,") + c.rake + "\n", "r.csv");
    ASSERT_TRUE(t.diagnostics.empty());
    ASSERT_EQ(t.faults.size(), 1u);
    const FieldFault& f = t.faults[0];
    EXPECT_EQ(f.dipDirection, 90.0);
    expectNear(f.normal, {-0.5, 0, -C30}, 1e-12, "normal");
    expectNear(f.slip, c.slip, 1e-12, "slip");

    const WrittenRecord w = writeFaultRecord(f);
    EXPECT_EQ(w.record.DIR, 0);
    EXPECT_EQ(w.record.PEND, 30);
    EXPECT_EQ(w.record.QPEND(1), 'E');
    EXPECT_EQ(w.record.AZST, 0);
    EXPECT_EQ(w.record.PITCH, c.pitch);
    EXPECT_EQ(w.record.SENS(1), c.sense);
    Vec3 N{}, S{};
    convertDatum(w.record, N, S);
    expectNear({N(1), N(2), N(3)}, {-0.5, 0, -C30}, 1e-6, "program's normal");
    expectNear({S(1), S(2), S(3)}, c.slip, 1e-6, "program's slip");
    EXPECT_LT(w.lossDeg, 1e-3);
  }
}

// One-row tables in each form, with aliases, words and lowercase letters,
// in English and in French, with decimal points and commas.
TEST(FieldFaults, FormsAndColumnNames) {
  const double c40 = std::cos(40 * DEG), s40 = std::sin(40 * DEG);
  const Dir3 downDip{c40, 0, -s40};  // plane dipping 40 toward east
  const Dir3 pitch30{std::sin(30 * DEG) * c40, std::cos(30 * DEG), -std::sin(30 * DEG) * s40};
  // The line of that plane trending 060: horizontal part (sin 60, cos 60),
  // sinking by tan 40 for each unit eastward.
  const double t60 = std::sin(60 * DEG) * std::tan(40 * DEG), l60 = std::sqrt(1 + t60 * t60);
  const Dir3 trend60{std::sin(60 * DEG) / l60, std::cos(60 * DEG) / l60, -t60 / l60};
  struct Case {
    const char* text;
    FieldForm form;
    Dir3 slip;
  } cases[] = {
      {"Dip Direction;Dip;Trend;Plunge;Sense\n90;40;90;40;normal\n", FieldForm::Trend, downDip},
      {"DIPDIR\tdip\ttrend\tplunge\tsense\n90\t40\t0\t0\tdextral\n", FieldForm::Trend, {0, -1, 0}},
      {"dip-azimuth,dip,striation_trend,striation_plunge,Sense of slip\n90,40,90,40,R\n", FieldForm::Trend,
       {-c40, 0, s40}},
      {"strike,dip,dip_quadrant,pitch,pitch_quadrant,sense\n180,40,e,90,,n\n", FieldForm::Pitch, downDip},
      {"strike,dip,dip_quadrant,pitch,pitch_quadrant,sense\n0,40,E,30,n,s\n", FieldForm::Pitch, pitch30},
      // a quadrant column after the pitch is the pitch's
      {"Direction;Pendage;Quadrant;Pitch;Quadrant;Jeu\n0;40;E;30;N;s\xC3\xA9nestre\n", FieldForm::Pitch, pitch30},
      {"Direction de pendage;Pendage;Azimut de la strie;Plongement strie;Sens\n90,0;40,0;90,0;40,0;normale\n",
       FieldForm::Trend, downDip},
      {"DIRECTION DU PENDAGE\tPENDAGE\tDIRECTION STRIE\tPLONGEMENT\tJEU\n90\t40\t0\t0\tdextre\n",
       FieldForm::Trend, {0, -1, 0}},
      // the azimuth form: on the plane, the line of that trend
      {"strike,dip,dip_quadrant,striation_azimuth,sense\n0,40,E,90,N\n", FieldForm::Azimuth, downDip},
      {"strike,dip,dip_quadrant,trend,sense\n180,40,e,60,n\n", FieldForm::Azimuth, trend60},
      {"Direction;Pendage;Quadrant;Azimut strie;Jeu\n0;40;E;240;inverse\n", FieldForm::Azimuth,
       {-trend60.x, -trend60.y, -trend60.z}},
      {"strike,dip,dip_quadrant,trend,sense\n180,40,E,0,S\n", FieldForm::Azimuth, {0, 1, 0}},
      // a vertical plane striking along the azimuth: the horizontal line
      {"strike,dip,dip_quadrant,trend,sense\n0,90,E,180,D\n", FieldForm::Azimuth, {0, -1, 0}},
      {"strike;dip;dip_quadrant;trend;sense\n0,5;40;E;90,5;N\n", FieldForm::Azimuth,
       {std::sin(90.5 * DEG) * c40, std::cos(90.5 * DEG) * c40, -s40}},
      {"Strike,Dip,Rake,Sense\n0,40,-90,Normal\n", FieldForm::Rake, downDip},
      {"strike,dip,rake,\"Sense\tof slip\"\n0,40,-90,N\n", FieldForm::Rake, downDip},  // a tab in a name: a blank
      {"strike,dip,rake\n180,40,90\n", FieldForm::Rake, {c40, 0, s40}},  // dips west: up-dip is east
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FieldTable t = readFieldFaults(c.text, "f.csv");
    for (const FieldDiagnostic& d : t.diagnostics) ADD_FAILURE() << d.message;
    EXPECT_EQ(t.form, c.form);
    ASSERT_EQ(t.faults.size(), 1u);
    expectNear(t.faults[0].slip, c.slip, 1e-12, "slip");
  }
}

// Header names in English and French, any case, with or without accents
// (UTF-8 or Latin-1), small words left out.
TEST(FieldFaults, ColumnNamesInEnglishAndFrench) {
  const struct {
    const char* name;
    const char* column;
  } cases[] = {
      {"Direction", "strike"},
      {"Strike azimuth", "strike"},
      {"Pendage", "dip"},
      {"Dip angle", "dip"},
      {"Direction de pendage", "dip_direction"},
      {"direction du pendage", "dip_direction"},
      {"Azimut du pendage", "dip_direction"},
      {"dip-azimuth", "dip_direction"},
      {"Quadrant", "dip_quadrant"},
      {"Quadrant de pendage", "dip_quadrant"},
      {"Quadrant du pitch", "pitch_quadrant"},
      {"Azimut strie", "trend"},
      {"AZIMUT DE LA STRIE", "trend"},
      {"Direction des stries", "trend"},
      {"Striation azimuth", "trend"},
      {"Trend", "trend"},
      {"Plongement", "plunge"},
      {"Plongement de la strie", "plunge"},
      {"Jeu", "sense"},
      {"Sens", "sense"},
      {"Sense of slip", "sense"},
      {"Num\xC3\xA9ro", "number"},
      {"NUM\xC3\x89RO", "number"},
      {"Num\xE9ro", "number"},  // Latin-1
      {"N\xC2\xB0", "number"},
      {"ID", "number"},
      {"\xC3\x89tiquette", "label"},
      // kept aside: not a column of the forms
      {"Station", "station"},
      {"Site", "station"},
      {"Remarque", ""},
      {"Notes", ""},
      // an azimuth alone may be the plane's: the striation's must say so
      {"Azimut", ""},
      {"Azimuth", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(canonicalColumn(c.name), c.column) << c.name;
}

// Sense words in English and French, any case, with or without accents; R
// stays reverse. The oblique striation lets every sense decide.
TEST(FieldFaults, SenseWordsInEnglishAndFrench) {
  const struct {
    const char* word;
    char sense;
  } cases[] = {
      {"N", 'N'},          {"normal", 'N'},         {"Normale", 'N'},
      {"i", 'I'},          {"R", 'I'},              {"reverse", 'I'},
      {"Inverse", 'I'},    {"thrust", 'I'},         {"chevauchante", 'I'},
      {"D", 'D'},          {"dextral", 'D'},        {"Dextre", 'D'},
      {"right-lateral", 'D'}, {"Right lateral", 'D'}, {"right", 'D'},
      {"s", 'S'},          {"sinistral", 'S'},      {"senestre", 'S'},
      {"S\xC3\xA9nestre", 'S'}, {"S\xC3\x89NESTRE", 'S'}, {"s\xE9nestre", 'S'},
      {"left_lateral", 'S'}, {"left", 'S'},
  };
  for (const auto& c : cases) {
    const FieldTable t =
        readFieldFaults(std::string("strike,dip,dip_quadrant,pitch,pitch_quadrant,sense\n0,40,E,45,N,") + c.word + "\n",
                        "f.csv");
    ASSERT_EQ(t.faults.size(), 1u) << c.word << ": " << (t.diagnostics.empty() ? "" : t.diagnostics[0].message);
    EXPECT_EQ(t.faults[0].sense, c.sense) << c.word;
  }
}

TEST(FieldFaults, NumberLabelAndOtherColumnsKept) {
  const FieldTable t = readFieldFaults(
      "rock,strike,dip,rake,No,Code,notes\nA,10,40,-90,7,SA,\"fresh, grooved\"\nB,20,50,-80,,SB,\n", "f.csv");
  ASSERT_TRUE(t.diagnostics.empty());
  ASSERT_EQ(t.faults.size(), 2u);
  EXPECT_EQ(t.faults[0].number, 7);
  EXPECT_EQ(t.faults[1].number, 2);  // blank: the row's rank
  EXPECT_EQ(t.faults[0].label, "SA");
  EXPECT_EQ(t.faults[0].line, 2);
  using Extra = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(t.faults[0].extra, (Extra{{"rock", "A"}, {"notes", "fresh, grooved"}}));
  EXPECT_EQ(t.faults[1].extra, (Extra{{"rock", "B"}, {"notes", ""}}));
}

// A table of stations: one read at a time, a blank station the row above's,
// each numbered and checked as a table of its own; its position the first
// each coordinate column gives.
TEST(FieldFaults, StationsReadOneAtATime) {
  const std::string table =
      "Station;Lat;Lon;strike;dip;rake;id;remarque\n"
      "LM1;44,5;5,25;10;40;-90;7;a\n"
      ";44,6;;20;50;-80;8;b\n"  // LM1 still, another latitude
      "LM2;;;30;60;-70;7;c\n"   // 7 again, but in another station
      "LM1;;;40;40;-90;9;d\n";
  const FieldTable one = readFieldFaults(table, "f.csv", {}, "LM1");
  ASSERT_EQ(one.faults.size(), 3u);
  EXPECT_EQ(one.station, "LM1");
  EXPECT_EQ(one.faults[1].line, 3);
  EXPECT_EQ(one.faults[2].number, 9);
  EXPECT_EQ(one.latitude, 44.5);
  EXPECT_EQ(one.longitude, 5.25);
  EXPECT_FALSE(one.x.has_value());
  using Extra = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(one.faults[0].extra, (Extra{{"remarque", "a"}}));
  ASSERT_EQ(one.diagnostics.size(), 1u);
  EXPECT_FALSE(one.diagnostics[0].error);
  EXPECT_EQ(one.diagnostics[0].line, 3);
  EXPECT_EQ(one.diagnostics[0].message, "Lat 44,6 differs from the station's on line 2, which is kept");

  const FieldTable two = readFieldFaults(table, "f.csv", {}, "LM2");
  ASSERT_EQ(two.faults.size(), 1u);
  EXPECT_TRUE(two.diagnostics.empty());
  EXPECT_EQ(two.faults[0].number, 7);
  EXPECT_FALSE(two.latitude.has_value());

  EXPECT_EQ(tableStations(table).names, (std::vector<std::string>{"LM1", "LM2"}));
  EXPECT_FALSE(tableStations("strike,dip,rake\n10,40,-90\n").column);

  const struct {
    std::string text, station;
    int line;
    std::string message;
  } refused[] = {
      {table, "", 1,
       "the table holds 2 stations (LM1, LM2): name one (--station NAME), or run each as a site (quenor batch)"},
      {table, "LM9", 1, "the table holds no station 'LM9' (its stations: LM1, LM2)"},
      {"strike,dip,rake\n10,40,-90\n", "LM1", 1,
       "the table has no station column, so station 'LM1' names none of its rows (found: strike, dip, rake)"},
      {"site,strike,dip,rake\n,10,40,-90\nA,20,40,-90\n", "A", 2,
       "the station is missing, and no row above names one"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.message);
    const FieldTable t = readFieldFaults(c.text, "f.csv", {}, c.station);
    ASSERT_FALSE(t.diagnostics.empty());
    EXPECT_TRUE(t.diagnostics[0].error);
    EXPECT_EQ(t.diagnostics[0].line, c.line);
    EXPECT_EQ(t.diagnostics[0].message, c.message);
  }
}

// Ids: numbers are the data's numbers; text is kept, the data numbered by
// their rows, and a column mixing both says so.
TEST(FieldFaults, IdsThatAreTextNumberTheDataByTheirRows) {
  const FieldTable text = readFieldFaults("id,strike,dip,rake\nLM-7a,10,40,-90\nLM-7b,20,50,-80\n", "f.csv");
  ASSERT_EQ(text.faults.size(), 2u);
  EXPECT_TRUE(text.diagnostics.empty());
  EXPECT_TRUE(text.textIds);
  EXPECT_EQ(text.faults[1].number, 2);
  EXPECT_EQ(text.faults[1].id, "LM-7b");

  const FieldTable numbers = readFieldFaults("id,strike,dip,rake\n12,10,40,-90\n,20,50,-80\n", "f.csv");
  ASSERT_EQ(numbers.faults.size(), 2u);
  EXPECT_FALSE(numbers.textIds);
  EXPECT_EQ(numbers.faults[0].number, 12);
  EXPECT_EQ(numbers.faults[0].id, "12");
  EXPECT_EQ(numbers.faults[1].number, 2);

  const FieldTable mixed = readFieldFaults("id,strike,dip,rake\n12,10,40,-90\n1O,20,50,-80\n", "f.csv");
  ASSERT_EQ(mixed.faults.size(), 2u);
  EXPECT_EQ(mixed.faults[0].number, 1);
  ASSERT_EQ(mixed.diagnostics.size(), 1u);
  EXPECT_FALSE(mixed.diagnostics[0].error);
  EXPECT_EQ(mixed.diagnostics[0].line, 3);
  EXPECT_EQ(mixed.diagnostics[0].message,
            "the ids are not all numbers ('1O' here): every datum is numbered by its row, and its id kept as text");
}

// Every check: the one diagnostic it gives, with its line, column and message.
TEST(FieldFaults, ChecksNameLineColumnAndReason) {
  const std::string RAKE = "strike,dip,rake\n";
  const std::string TREND = "dip_direction,dip,trend,plunge,sense\n";
  const std::string PITCH = "strike,dip,dip_quadrant,pitch,pitch_quadrant,sense\n";
  const std::string SENSES =
      "N (normal, normale), I or R (reverse, inverse, thrust, chevauchante), D (dextral, dextre, right-lateral) "
      "or S (sinistral, senestre, left-lateral); U, X, ? or blank when it is not known";
  const std::string EXPECTED =
      "expected the columns strike, dip, rake; or dip_direction, dip, trend, plunge, sense; "
      "or strike, dip, dip_quadrant, pitch, pitch_quadrant, sense; or strike, dip, dip_quadrant, trend, sense";
  const std::string AZIMUTH = "strike,dip,dip_quadrant,trend,sense\n";
  struct Case {
    std::string text;
    int line;
    const char* column;
    std::string message;
    bool error;
    std::size_t kept = 0;  // rows left in the table
  } cases[] = {
      // angles out of range, not numbers, missing
      {RAKE + "10,95,-90\n", 2, "dip", "dip 95 is out of range (0 to 90)", true},
      {RAKE + "-5,45,-90\n", 2, "strike", "strike -5 is out of range (0 to 360)", true},
      {RAKE + "10,45,200\n", 2, "rake", "rake 200 is out of range (-180 to 180)", true},
      {TREND + "90,40,90,95,N\n", 2, "plunge", "plunge 95 is out of range (0 to 90)", true},
      {PITCH + "10,40,E,91,N,N\n", 2, "pitch", "pitch 91 is out of range (0 to 90)", true},
      // the decimal mark most of the table's numbers take
      {"strike;Dip;rake\n10;12.5;-90\n20;1,5;-90\n30;2,5;-90\n", 2, "Dip",
       "Dip '12.5' is not a number (the table's decimals take a comma; --decimal . reads points)", true, 2},
      {RAKE + "10,\"12,5\",-90\n20,1.5,-90\n", 2, "dip",
       "dip '12,5' is not a number (the table's decimals take a point; --decimal , reads commas)", true, 1},
      {AZIMUTH + "10,40,E,361,N\n", 2, "trend", "trend 361 is out of range (0 to 360)", true},
      {RAKE + "10,,-90\n", 2, "dip", "dip is missing", true},
      {RAKE + "10,0.4,-90\n", 2, "dip",
       "dip 0.4 is horizontal to the whole degree: the plane has no dip direction and no sense of slip", true},
      // striation off its plane
      {TREND + "90,40,90,52,N\n", 2, "plunge", "the striation 90/52 lies 12 degrees off its plane 90/40 (more than 10)",
       true},
      {TREND + "90,40,90,45,N\n", 2, "plunge",
       "the striation 90/45 lies 5 degrees off its plane 90/40; projected onto the plane", false, 1},
      // sense
      {RAKE.substr(0, RAKE.size() - 1) + ",sense\n0,30,90,N\n", 2, "sense",
       "sense N (normal, a rake below 0) contradicts rake 90", true},
      {RAKE.substr(0, RAKE.size() - 1) + ",sense\n0,30,-90,I\n", 2, "sense",
       "sense I (reverse, a rake above 0) contradicts rake -90", true},
      {RAKE.substr(0, RAKE.size() - 1) + ",sense\n0,30,0,D\n", 2, "sense",
       "sense D (dextral, a rake beyond +-90) contradicts rake 0", true},
      {RAKE.substr(0, RAKE.size() - 1) + ",sense\n0,30,180,left\n", 2, "sense",
       "sense left (sinistral, a rake within +-90) contradicts rake 180", true},
      {TREND + "90,40,90,40,Z\n", 2, "sense", "sense 'Z' is unknown: " + SENSES, true},
      {"dip_direction,dip,trend,plunge,sense,weight\n90,40,90,40,N,-1\n", 2, "weight", "weight -1 is negative (a weight is 0 or more)", true},
      {"dip_direction,dip,trend,plunge,sense,weight\n90,40,90,40,N,heavy\n", 2, "weight", "weight 'heavy' is not a number", true},
      {TREND + "90,40,0,0,N\n", 2, "sense",
       "sense N cannot tell the direction of slip: the striation is horizontal (give D or S)", true},
      {PITCH + "0,40,E,90,N,D\n", 2, "sense",
       "sense D cannot tell the direction of slip: the striation is along the dip (give N or I)", true},
      // quadrants: a letter along the line it has to tell the sides of is
      // read and warned about as in the data file
      {PITCH + "0,40,N,30,N,N\n", 2, "dip_quadrant",
       "dip quadrant 'N' lies along the strike line 000-180, too near to tell the two dip directions apart: "
       "the program takes the plane to dip toward 270; write E or W",
       false, 1},
      {PITCH + "0,40,E,30,e,N\n", 2, "pitch_quadrant",
       "pitch quadrant 'e' lies square to the strike line 000-180, too near to tell the two ends of the strike "
       "apart: the program measures the pitch from the strike end 000; write N or S",
       false, 1},
      {PITCH + "10,40,X,30,N,N\n", 2, "dip_quadrant", "dip_quadrant 'X' is not a quadrant (N, S, E or W)", true},
      {AZIMUTH + "95,60,e,30,S\n", 2, "dip_quadrant",
       "dip quadrant 'e' is 5 degrees from the strike line 095-275, too near to tell the two dip directions apart: "
       "the program takes the plane to dip toward 005; write N or S",
       false, 1},
      {AZIMUTH + "0,40,E,90,D\n", 2, "sense",
       "sense D cannot tell the direction of slip: the striation is along the dip (give N or I)", true},
      {AZIMUTH + "0,40,E,180,n\n", 2, "sense",
       "sense N cannot tell the direction of slip: the striation is horizontal (give D or S)", true},
      {PITCH + "10,40,E,30,,N\n", 2, "pitch_quadrant", "pitch_quadrant is missing (N, S, E or W)", true},
      {"strike,dip,rake,dip_quadrant\n30,40,-90,W\n", 2, "dip_quadrant",
       "dip_quadrant W contradicts the right-hand rule: strike 30 dips toward 120 (E or S)", true},
      // numbers
      {"strike,dip,rake,number\n10,40,-90,7\n\n20,40,-90,7\n", 4, "number", "number 7 is already used on line 2", true, 1},
      {"strike,dip,rake,number\n10,40,-90,1234567890\n", 2, "number", "number '1234567890' is not a whole number from -99 to 999999999",
       true},
      {"strike,dip,rake,number\n10,40,-90,-100\n", 2, "number", "number '-100' is not a whole number from -99 to 999999999",
       true},
      // characters a record of the data file cannot hold: the row is
      // refused whole, and the rows after a line break keep their lines
      {"strike,dip,rake,label\n10,40,-90,\"S\nA\"\n20,40,-90,SB\n", 2, "label",
       "label holds a line break (the quoted field runs on to line 3): a record of the data file is one line; "
       "write the field on one line",
       true, 1},
      {"strike,dip,rake,label\n10,40,-90,S\tA\n", 2, "label",
       "label holds the control character U+0009, which a record of the data file cannot hold; remove it", true},
      {"strike,dip,rake,notes\n10,40,-90,x\xC2\x85y\n", 2, "notes",
       "notes holds the control character U+0085, which a record of the data file cannot hold; remove it", true},
      {RAKE + "10,40,-90,\"x\ny\"\n", 2, "",
       "field 4 holds a line break (the quoted field runs on to line 3): a record of the data file is one line; "
       "write the field on one line",
       true},
      {"strike,\"dip\ndirection\",rake\n10,40,-90\n", 1, "",
       "the header's column 2 holds a line break (the quoted field runs on to line 2): a record of the data "
       "file is one line; write the field on one line",
       true},
      // rows and headers
      {RAKE + "10,40,-90,5\n", 2, "", "the row has 4 fields, the header names 3", true},
      {"# only a comment\n", 0, "", "no header row: " + EXPECTED, true},
      {"azimuth,angle\n10,20\n", 1, "", "the header names no form of fault-slip data (found: azimuth, angle); " + EXPECTED,
       true},
      {"dip_direction,dip,trend,sense\n90,40,90,N\n", 1, "",
       "the header lacks plunge (found: dip_direction, dip, trend, sense); expected the columns dip_direction, dip, "
       "trend, plunge, sense",
       true},
      {"strike,dip,dip_quadrant,trend\n10,40,E,30\n", 1, "",
       "the header lacks sense (found: strike, dip, dip_quadrant, trend); expected the columns strike, dip, "
       "dip_quadrant, trend, sense",
       true},
      {"Direction;Pendage;Azimut;Jeu\n", 1, "",
       "the header names no form of fault-slip data (found: Direction, Pendage, Azimut, Jeu); " + EXPECTED, true},
      {"strike,dip,rake,pitch\n", 1, "",
       "the header mixes the columns of several forms (strike, dip, rake; strike, dip, dip_quadrant, pitch, "
       "pitch_quadrant, sense); keep one form",
       true},
      {"strike,Dip,dip,rake\n10,40,40,-90\n", 1, "dip", "column 'dip' names dip again (after 'Dip')", true},
      {RAKE, 1, "", "no data rows after the header", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FieldTable t = readFieldFaults(c.text, "site.csv");
    std::string all;
    for (const FieldDiagnostic& d : t.diagnostics) all += d.message + "\n";
    ASSERT_EQ(t.diagnostics.size(), 1u) << all;
    const FieldDiagnostic& d = t.diagnostics[0];
    EXPECT_EQ(d.file, "site.csv");
    EXPECT_EQ(d.line, c.line);
    EXPECT_EQ(d.column, c.column);
    EXPECT_EQ(d.message, c.message);
    EXPECT_EQ(d.error, c.error);
    EXPECT_EQ(t.faults.size(), c.kept);
  }
}

TEST(FieldFaults, StriationSlightlyOffItsPlaneIsProjected) {
  // 90/45 on the plane 90/40 lies in the vertical plane of the dip: its
  // projection is the down-dip line.
  const FieldTable t = readFieldFaults("dip_direction,dip,trend,plunge,sense\n90,40,90,45,N\n", "f.csv");
  ASSERT_EQ(t.faults.size(), 1u);
  expectNear(t.faults[0].slip, {std::cos(40 * DEG), 0, -std::sin(40 * DEG)}, 1e-12, "projected");
}

TEST(FieldFaults, EveryFaultyRowIsReportedAndTheOthersKept) {
  const FieldTable t = readFieldFaults("strike,dip,rake\n10,95,-90\n20,40,-90\n30,40,250\n", "f.csv");
  ASSERT_EQ(t.diagnostics.size(), 2u);
  EXPECT_EQ(t.diagnostics[0].line, 2);
  EXPECT_EQ(t.diagnostics[1].line, 4);
  ASSERT_EQ(t.faults.size(), 1u);
  EXPECT_EQ(t.faults[0].line, 3);
  EXPECT_EQ(t.faults[0].number, 2);
}

}  // namespace

namespace field_faults_unknown_sense {

// U, X, ? and blank mark a line in every form with a sense column; the
// rake form's blank sense leaves the rake's. The weights: the weight
// column, or under --weight-by quality the quality ranks.
TEST(FieldFaults, UnknownSensesAndWeights) {
  const data::FieldTable t = data::readFieldFaults(
      "dip_direction,dip,trend,plunge,sense,weight,quality\n"
      "90,40,90,40,N,2.5,1\n90,40,90,40,U,0,2\n90,40,90,40,?,1,3\n90,40,90,40,x,1,4\n90,40,90,40,,1,4\n",
      "t.csv");
  ASSERT_EQ(t.faults.size(), 5u);
  const bool known[] = {true, false, false, false, false};
  const double weight[] = {2.5, 0, 1, 1, 1};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(t.faults[i].senseKnown, known[i]) << i;
    EXPECT_EQ(t.faults[i].weight, weight[i]) << i;
    // The line either way: along the dip here.
    EXPECT_NEAR(std::fabs(t.faults[i].slip.z), std::sin(40 * M_PI / 180), 1e-12) << i;
  }
  // The quality column is kept as written without --weight-by quality.
  EXPECT_EQ(t.faults[0].extra.size(), 1u);
  data::CsvLayout byQuality;
  byQuality.weightByQuality = true;
  const data::FieldTable q = data::readFieldFaults(
      "dip_direction,dip,trend,plunge,sense,quality\n90,40,90,40,N,1\n90,40,90,40,N,2\n90,40,90,40,N,3\n"
      "90,40,90,40,N,4\n90,40,90,40,N,5\n",
      "q.csv", byQuality);
  ASSERT_EQ(q.faults.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(q.faults[i].weight, 1.0 - 0.25 * static_cast<double>(i));
  ASSERT_EQ(q.diagnostics.size(), 1u);
  EXPECT_EQ(q.diagnostics[0].message, "quality '5' is not a quality rank (1 best, 2, 3 or 4)");
  EXPECT_FALSE(data::readFieldFaults("dip_direction,dip,trend,plunge,sense\n90,40,90,40,N\n", "n.csv", byQuality)
                   .diagnostics.empty());
  // Rake form: a blank sense is the rake's, U a line.
  const data::FieldTable r = data::readFieldFaults("strike,dip,rake,sense\n0,30,-90,\n0,30,-90,U\n", "r.csv");
  ASSERT_EQ(r.faults.size(), 2u);
  EXPECT_TRUE(r.faults[0].senseKnown);
  EXPECT_FALSE(r.faults[1].senseKnown);
}

}  // namespace field_faults_unknown_sense

namespace field_faults_bedding {

// Each datum's bedding from the bedding columns (aliases, the overturned
// flag's words, a 360 read as 0, two blanks for none); a cell that is not a
// bedding refuses its row, named by file, line and column.
TEST(FieldFaults, BeddingPerDatum) {
  const data::FieldTable t = data::readFieldFaults(
      "strike,dip,rake,S0 dip direction,Pendage de la stratification,Renversé\n"
      "0,30,-90,270,40,\n0,30,-90,360,65,yes\n0,30,-90,090,12.5,0\n0,30,-90,,,\n",
      "b.csv");
  ASSERT_TRUE(t.diagnostics.empty()) << t.diagnostics.front().message;
  ASSERT_TRUE(t.bedded);
  ASSERT_EQ(t.faults.size(), 4u);
  EXPECT_TRUE(t.faults[0].extra.empty());
  const double dd[] = {270, 0, 90}, dip[] = {40, 65, 12.5};
  const bool overturned[] = {false, true, false};
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(t.faults[i].bedding) << i;
    EXPECT_EQ(t.faults[i].bedding->dipDirection, dd[i]) << i;
    EXPECT_EQ(t.faults[i].bedding->dip, dip[i]) << i;
    EXPECT_EQ(t.faults[i].bedding->overturned, overturned[i]) << i;
  }
  EXPECT_FALSE(t.faults[3].bedding);

  struct Case {
    const char* row;
    const char* column;
    const char* message;
  };
  const Case cases[] = {
      {"0,30,-90,east,40,", "bedding_dip_direction", "bedding_dip_direction 'east' is not a number"},
      {"0,30,-90,400,40,", "bedding_dip_direction", "bedding_dip_direction 400 is out of range (0 to 360)"},
      {"0,30,-90,270,95,", "bedding_dip", "bedding_dip 95 is out of range (0 to 90)"},
      {"0,30,-90,270,,", "bedding_dip",
       "bedding_dip is missing (the row gives bedding_dip_direction: a bedding is its dip direction and its dip)"},
      {"0,30,-90,,40,", "bedding_dip_direction",
       "bedding_dip_direction is missing (the row gives bedding_dip: a bedding is its dip direction and its dip)"},
      {"0,30,-90,,,y", "bedding_dip", "bedding_dip is missing: an overturned bed needs its bedding"},
      {"0,30,-90,270,40,maybe", "overturned",
       "overturned 'maybe' is not a flag (yes, y, 1, true or x for an overturned bed; no, n, 0, false or blank)"},
  };
  for (const Case& c : cases) {
    const data::FieldTable bad = data::readFieldFaults(
        std::string("strike,dip,rake,bedding_dip_direction,bedding_dip,overturned\n0,30,-90,10,20,\n") + c.row + "\n",
        "bad.csv");
    ASSERT_EQ(bad.diagnostics.size(), 1u) << c.row;
    const data::FieldDiagnostic& d = bad.diagnostics[0];
    EXPECT_EQ(data::formatDiagnostic(d), std::string("bad.csv:3: ") + c.message) << c.row;
    EXPECT_EQ(d.column, c.column) << c.row;
    EXPECT_TRUE(d.error);
    EXPECT_EQ(bad.faults.size(), 1u) << c.row;
  }
  // The dip direction without the dip, or the flag without the bedding: the header is refused.
  for (const char* header : {"strike,dip,rake,bedding_dip_direction\n0,30,-90,10\n",
                             "strike,dip,rake,overturned\n0,30,-90,y\n"}) {
    const data::FieldTable h = data::readFieldFaults(header, "h.csv");
    ASSERT_EQ(h.diagnostics.size(), 1u) << header;
    EXPECT_EQ(h.diagnostics[0].line, 1) << header;
    EXPECT_NE(h.diagnostics[0].message.find("bedding_dip_direction and bedding_dip together"), std::string::npos);
    EXPECT_TRUE(h.faults.empty());
  }
}

}  // namespace field_faults_bedding
