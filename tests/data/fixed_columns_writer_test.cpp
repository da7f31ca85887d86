// The data file written from field faults: the columns the reader takes, the
// form that loses least, vertical planes, and the sense letter.
#include "data/fixed_columns_writer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "data/datum_vectors.hpp"
#include "layout/io.hpp"

using namespace data;

namespace {

DataRecord record(int DIR, int PEND, const char* QPEND, int PITCH, const char* QPITCH, int AZST,
                  const char* SENS, int NUM, const char* CODE) {
  DataRecord R;
  R.DIR = DIR;
  R.PEND = PEND;
  R.QPEND = QPEND;
  R.PITCH = PITCH;
  R.QPITCH = QPITCH;
  R.AZST = AZST;
  R.SENS = SENS;
  R.NUM = NUM;
  R.CODE = CODE;
  return R;
}

FieldFault onlyFault(const std::string& table) {
  const FieldTable t = readFieldFaults(table, "f.csv");
  EXPECT_EQ(t.faults.size(), 1u) << table;
  return t.faults.empty() ? FieldFault{} : t.faults[0];
}

// Lines byte for byte as in the bundled examples, and every field read back
// through the reader's own columns.
TEST(FixedColumnsWriter, RecordsInTheReadersColumns) {
  struct Case {
    DataRecord rec;
    const char* line;
  } cases[] = {
      {record(315, 43, "S", 0, " ", 215, "N", 1, "SA"),
       "  315    43     S           215   N                                    1 SA"},
      {record(254, 40, "N", 78, "W", 0, "N", 2, "SA"),
       "  254    40     N   78   W        N                                    2 SA"},
      {record(0, 90, "W", 0, "N", 0, "D", -7, ""),
       "    0    90     W    0   N        D                                   -7"},
      {record(5, 5, "E", 0, " ", 360, "I", 999, "ABC"),
       "    5     5     E           360   I                                  999 ABC"},
  };
  for (const Case& c : cases) {
    const std::string line = fixedColumnsLine(c.rec);
    EXPECT_EQ(line, c.line);
    DataRecord R;
    ASSERT_EQ(layout::readInternal(line, DATA_RECORD_LAYOUT, R.DIR, R.PEND, R.QPEND, R.PITCH, R.QPITCH, R.AZST,
                                   R.SENS, R.NUM, R.CODE),
              layout::Outcome::Done);
    EXPECT_EQ(R.DIR, c.rec.DIR);
    EXPECT_EQ(R.PEND, c.rec.PEND);
    EXPECT_EQ(R.QPEND.view(), c.rec.QPEND.view());
    EXPECT_EQ(R.PITCH, c.rec.PITCH);
    EXPECT_EQ(R.QPITCH.view(), c.rec.QPITCH.view());
    EXPECT_EQ(R.AZST, c.rec.AZST);
    EXPECT_EQ(R.SENS.view(), c.rec.SENS.view());
    EXPECT_EQ(R.NUM, c.rec.NUM);
    EXPECT_EQ(R.CODE.view(), c.rec.CODE.view());
  }
}

TEST(FixedColumnsWriter, WholeFileTitleRecordsEndRecord) {
  const std::string title(90, 'T');
  EXPECT_EQ(fixedColumnsFile(title, {record(10, 20, "E", 30, "N", 0, "S", 1, "")}),
            std::string(80, 'T') + "\n" +
                "   10    20     E   30   N        S                                    1\n"
                "  999\n");
  // A title is one line, cut at 80 bytes without splitting a character.
  EXPECT_EQ(fixedColumnsFile("A\nB", {}), "A B\n  999\n");
  EXPECT_EQ(fixedColumnsFile(std::string(79, 'x') + "\xC3\xA9", {}), std::string(79, 'x') + "\n  999\n");
}

// The azimuth form where the striation came as a trend and its whole degree
// gives the line back at least as well; the pitch form otherwise.
TEST(FixedColumnsWriter, FormThatLosesLeast) {
  const std::string TREND = "dip_direction,dip,trend,plunge,sense\n";
  struct Case {
    const char* what;
    std::string table;
    bool azimuthForm;
    double maxLoss;  // degrees
  } cases[] = {
      // tan plunge = tan 30 cos 45: plunge 22.21 gives the trend 45 exactly
      {"whole trend on a gentle plane", TREND + "90,30,45,22.2076,N\n", true, 0.01},
      // the line at pitch 10 from north on a plane dipping 85: trend 0.88,
      // whose whole degree would give a pitch of 11.3
      {"trend near the strike of a steep plane", TREND + "90,85,0.8785,9.9616,S\n", false, 0.01},
      {"vertical plane", TREND + "90,90,0,30,D\n", false, 0.01},
      {"rake", "strike,dip,rake\n10,40,-60\n", false, 0.01},
      {"fractional pitch", "strike,dip,dip_quadrant,pitch,pitch_quadrant,sense\n10,40,E,30.4,N,N\n", false, 0.41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WrittenRecord w = writeFaultRecord(onlyFault(c.table));
    EXPECT_EQ(w.record.AZST != 0, c.azimuthForm) << fixedColumnsLine(w.record);
    EXPECT_LE(w.lossDeg, c.maxLoss);
  }
}

// A vertical plane is read in the pitch form as dipping toward its strike
// (rem 180) + 270, whatever its letter: a fault given from the other side is
// written from that side, its normal (reverse) motion then being reverse
// (normal) and its lateral sense unchanged.
TEST(FixedColumnsWriter, VerticalPlaneSeenFromTheReadersSide) {
  struct Case {
    const char* row;
    const char* line;
  } cases[] = {
      {"90,90,0,60,N", "  180    90     W   60   N        I                                    1"},
      {"270,90,0,60,N", "  180    90     W   60   N        N                                    1"},
      {"90,90,0,30,D", "  180    90     W   30   N        D                                    1"},
      {"0,90,90,20,S", "  270    90     N   20   E        S                                    1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const FieldFault f = onlyFault(std::string("dip_direction,dip,trend,plunge,sense\n") + c.row + "\n");
    const WrittenRecord w = writeFaultRecord(f);
    EXPECT_EQ(fixedColumnsLine(w.record), c.line);
    EXPECT_LT(w.lossDeg, 0.01);
  }
}

// The table's own sense letter is kept where it still decides the slip
// clearly; a nearly horizontal striation marked N or a nearly dip-slip one
// marked D is written with the letter of its main motion.
TEST(FixedColumnsWriter, SenseLetter) {
  const std::string PITCH = "strike,dip,dip_quadrant,pitch,pitch_quadrant,sense\n";
  struct Case {
    const char* row;
    char sense;
  } cases[] = {
      {"0,40,E,60,N,D", 'D'},  // reverse-dextral, told by its lateral part
      {"0,40,E,60,N,I", 'I'},
      {"0,40,E,3,N,N", 'S'},   // moves north, barely down
      {"0,40,E,88,N,S", 'N'},  // moves down, barely north
      {"0,40,E,5,N,N", 'N'},
  };
  for (const Case& c : cases) {
    const WrittenRecord w = writeFaultRecord(onlyFault(PITCH + c.row + "\n"));
    EXPECT_EQ(w.record.SENS(1), c.sense) << c.row;
    EXPECT_LT(w.lossDeg, 0.01) << c.row;
  }
}

}  // namespace

// The reader's layout is made from the one table of columns: the layout the
// data file has always been read with.
TEST(DataRecordColumns, ReaderLayoutIsMadeFromTheColumns) {
  EXPECT_EQ(DATA_RECORD_LAYOUT, "(T3,I3,T10,I2,T17,A1,T21,I2,T26,A1,T29,I3,T35,A1,T70,I3,T74,A3)");
}
