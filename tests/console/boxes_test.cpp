/*
 * Checks the framed boxes the console writes on unit 6 around a subroutine name: the plain frame
 * of a menu head and tail, the error and warning boxes, and the pause their tails take on unit 5.
 * Each test scripts the console input, calls the heads and tails in order on the shared run, then
 * compares the whole transcript record by record. The switches lpause and lcmd in run.IOCOM choose
 * the pause prompt or leave it out, and an empty input ends a pause without asking again.
 */
#include "console_fixture.hpp"

using Boxes = Console;

TEST_F(Boxes, FrameShowsTheNameWithItsTrailingBlanks) {
  console("");
  submenuhead(run, "initsio    ");
  menutail(run);
  // The name is shown as passed, so its four trailing blanks end the second record.
  expectRecords({" " + std::string(43, '@'), " @ subroutine initsio    ",
                 " @" + std::string(42, '='), " " + std::string(43, '@')},
                transcript());
}

TEST_F(Boxes, ErrorBoxPausesUntilReturn) {
  console("\nnot read\n");
  errorhead(run, "opef2      ");
  errortail00(run);
  expectRecords({STARS, STARS, STAR_BLANK, " ***        subroutine opef2             ***", STAR_BLANK,
                 " ***                ERROR                ***", STAR_BLANK, STARS, STARS,
                 " ===> HIT RETURN TO CONTINUE", STARS},
                transcript());
  // The pause took exactly one line.
  Text<8> next;
  // Unit 5 still holds the second scripted line, so the blank first line alone answered the pause.
  layout::read(run.io, 5, "(a)", next);
  EXPECT_EQ(next.view(), "not read");
}

TEST_F(Boxes, WarningBoxPausesUntilReturn) {
  console("\n");
  warninghead(run, "opef2      ");
  warningtail00(run);
  expectRecords({SLASHES, " ///        subroutine opef2             ///",
                 " ///               WARNING               ///", SLASHES,
                 " ===> HIT RETURN TO CONTINUE", SLASHES},
                transcript());
}

// The subroutine line stays 35 characters wide inside the borders: a name
// longer than 17 characters is cut.
TEST_F(Boxes, LongNamesAreCutInsideTheBorders) {
  struct Case {
    std::string name, inside;
  };
  const Case cases[] = {
      {"abcdefghijklmnopq", "       subroutine abcdefghijklmnopq"},
      {"abcdefghijklmnopqrstuvwxyz", "       subroutine abcdefghijklmnopq"},
      {"", "       subroutine                  "},
  };
  run.IOCOM.lpause = false;
  console("");
  for (const Case& c : cases) {
    errorhead(run, c.name);
    warninghead(run, c.name);
  }
  const Records got = transcript();
  // Each pass writes 13 records, the error head's 9 then the warning head's 4, so the subroutine
  // lines sit at 13k+3 and 13k+10.
  ASSERT_EQ(got.size(), 3u * 13u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(got[13 * k + 3], " *** " + cases[k].inside + " ***");
    EXPECT_EQ(got[13 * k + 10], " /// " + cases[k].inside + " ///");
  }
  // Every border and inside line is one blank plus 43 columns.
  for (const std::string& r : got) EXPECT_EQ(r.size(), 44u) << r;
}

TEST_F(Boxes, TailsFollowThePauseSwitches) {
  struct Case {
    bool lpause, lcmd;
    Records records;
  };
  const Case cases[] = {
      {false, false, {STARS, SLASHES}},
      {true, true,
       {" ===> HIT RETURN TO RESUME COMMANDS", STARS, " ===> HIT RETURN TO RESUME COMMANDS",
        SLASHES}},
  };
  for (const Case& c : cases) {
    run.IOCOM.lpause = c.lpause;
    run.IOCOM.lcmd = c.lcmd;
    console("\n\n");
    errortail00(run);
    warningtail00(run);
    expectRecords(c.records, transcript());
  }
}

// An exhausted console input ends the pause instead of asking again.
TEST_F(Boxes, ExhaustedInputEndsThePause) {
  console("");
  errortail00(run);
  warningtail00(run);
  expectRecords({" ===> HIT RETURN TO CONTINUE", STARS, " ===> HIT RETURN TO CONTINUE", SLASHES},
                transcript());
}
