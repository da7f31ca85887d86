#include "console_fixture.hpp"

namespace {

const std::string AT = " " + std::string(43, '@');
const std::string DOTS = " " + std::string(42, '.');

std::string padded30(const std::string& name) {
  return name.size() < 30 ? name + std::string(30 - name.size(), ' ') : name;
}

// "OPENING <label> FILE" frame and "Choose" line of one pass.
Records opening(const std::string& label) {
  return {AT,
          " @ subroutine opef2      ",
          " @" + std::string(42, '='),
          " OPENING " + label + " FILE",
          AT,
          " Choose " + label + " file name"};
}

// The console prompt: an answer typed (empty: the default kept).
Records prompt(const std::string& label, const std::string& fallback, const std::string& typed) {
  Records r = {DOTS, " Enter " + label + " file name", " or return for default value",
               " Default = " + fallback};
  if (typed.empty()) r.push_back(" ichar =  32 => use default value");
  r.push_back(" New value = " + padded30(typed.empty() ? fallback : typed));
  r.push_back(DOTS);
  return r;
}

Records retrying(const std::string& name) {
  return {SLASHES,
          " ///        subroutine opef2             ///",
          " ///               WARNING               ///",
          SLASHES,
          " COULD NOT OPEN FILE " + padded30(name),
          " ===> RETRYING",
          " ===> HIT RETURN TO CONTINUE",
          SLASHES};
}

}  // namespace

using Prompt = Console;

TEST_F(Prompt, TypedAnswerReplacesTheValue) {
  console("new.txt\n");
  FileName value("old.txt");
  inchardef(run, value, "PARAMETERS file name                    ", value.view());
  EXPECT_EQ(value.trimmed(), "new.txt");
  expectRecords({DOTS, " Enter PARAMETERS file name", " or return for default value",
                 " Default = old.txt", " New value = new.txt" + std::string(23, ' '), DOTS},
                transcript());
}

// A first column blank keeps the default; otherwise the answer is taken whole
// from column 1.
TEST_F(Prompt, DefaultOrAnswer) {
  struct Case {
    std::string line, value;
    std::string defaultRecord;  // empty when the answer is taken
  };
  const std::string BLANK = " ichar =  32 => use default value";
  const Case cases[] = {
      {"", "old.txt", BLANK},
      {"  data.txt", "old.txt", BLANK},
      {"\r", "old.txt", " ichar =  13 => use default value"},
      // A name typed on a console that ends its lines with CR-LF: the carriage
      // return belongs to the line end, not to the name (else no file opens).
      {"data.txt\r", "data.txt", ""},
      {"data.txt  ", "data.txt", ""},
      {"/a b/c.txt", "/a b/c.txt", ""},
      // A long name is taken whole, never cut.
      {std::string(300, 'x'), std::string(300, 'x'), ""},
  };
  for (const Case& c : cases) {
    console(c.line + "\n");
    FileName value("old.txt");
    inchardef(run, value, "DATA file name", value.view());
    EXPECT_EQ(value.trimmed(), c.value) << c.line;
    const Records got = transcript();
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got[4], c.defaultRecord.empty() ? " New value = " + padded30(c.value) : c.defaultRecord)
        << c.line;
    EXPECT_EQ(got[got.size() - 2], " New value = " + padded30(c.value));
  }
}

TEST_F(Prompt, QuietWithoutMoreOutput) {
  run.IOCOM.lwito(2) = false;
  console("\n");
  FileName value("?");
  inchardef(run, value, "OUTPUT file name", value.view());
  expectRecords({" Enter OUTPUT file name", " ichar =  32 => use default value",
                 " New value = " + padded30("?")},
                transcript());
}

TEST_F(Prompt, ExhaustedInputEndsTheRun) {
  console("");
  FileName value("?");
  EXPECT_TRUE(testrun::endsRun([&] { inchardef(run, value, "DATA file name", value.view()); },
                               "end of console input"));
}

using FileDialogue = Console;

TEST_F(FileDialogue, OpensTheFileNamedOnTheConsole) {
  writeFile("params.txt", "1 2 3\n");
  const std::string name = path("params.txt");
  console(name + "\n");
  FileName fname("?");
  opef2(run, fname, "PARAMETERS          ", 3, "old    ", 0);
  EXPECT_EQ(fname.trimmed(), name);
  ASSERT_TRUE(run.io.isOpen(3));
  EXPECT_EQ(run.io.unitName(3), name);
  std::int32_t first = 0;
  layout::listRead(run.io, 3, first);
  EXPECT_EQ(first, 1);
  expectRecords(concat({opening("PARAMETERS"), prompt("PARAMETERS", "?", name)}), transcript());
}

// A missing file: warning box with the name, pause, and the whole dialogue
// again offering the name typed as the default.
TEST_F(FileDialogue, MissingFileRetriesTheWholeDialogue) {
  writeFile("data.txt", "title\n");
  const std::string good = path("data.txt");
  console("nofile.txt\n\n" + good + "\n");
  FileName fname("?");
  opef2(run, fname, "DATA", 4, "old", 0);
  EXPECT_EQ(fname.trimmed(), good);
  EXPECT_TRUE(run.io.isOpen(4));
  expectRecords(concat({opening("DATA"), prompt("DATA", "?", "nofile.txt"), retrying("nofile.txt"),
                        opening("DATA"), prompt("DATA", "nofile.txt", good)}),
                transcript());
}

// Return on the unset name "?" is a refusal: nothing is opened or created.
TEST_F(FileDialogue, KeepingTheUnsetNameIsARefusal) {
  const std::string report = path("report.txt");
  console("\n\n" + report + "\n");
  FileName fname("?");
  opef2(run, fname, "OUTPUT", 8, "unknown", 0);
  EXPECT_TRUE(run.io.isOpen(8));
  EXPECT_FALSE(std::filesystem::exists("?"));
  expectRecords(concat({opening("OUTPUT"), prompt("OUTPUT", "?", ""), retrying("?"),
                        opening("OUTPUT"), prompt("OUTPUT", "?", report)}),
                transcript());
}

// The report may not be opened over a file the run is reading, whatever the
// spelling of its name.
TEST_F(FileDialogue, OutputOverAnOpenInputIsRefused) {
  writeFile("data.txt", "title\n");
  std::filesystem::create_directory(path("sub"));
  ASSERT_TRUE(run.io.open(4, path("data.txt"), layout::Status::Old));
  const std::string sameFile = path("sub/../data.txt");
  const std::string report = path("report.txt");
  console(sameFile + "\n\n" + report + "\n");
  FileName fname("?");
  opef2(run, fname, "OUTPUT", 8, "unknown", 0);
  EXPECT_EQ(fname.trimmed(), report);
  EXPECT_EQ(run.io.unitName(8), report);
  run.io.close(8);
  EXPECT_EQ(readFile("data.txt"), "title\n");
  expectRecords(concat({opening("OUTPUT"), prompt("OUTPUT", "?", sameFile), retrying(sameFile),
                        opening("OUTPUT"), prompt("OUTPUT", sameFile, report)}),
                transcript());
}

// A directory opens for reading on this system but holds no records: it is
// refused like a missing file.
TEST_F(FileDialogue, DirectoryIsRefused) {
  writeFile("data.txt", "title\n");
  const std::string good = path("data.txt");
  console(dir + "\n\n" + good + "\n");
  FileName fname("?");
  opef2(run, fname, "DATA", 4, "old", 0);
  EXPECT_EQ(run.io.unitName(4), good);
  expectRecords(concat({opening("DATA"), prompt("DATA", "?", dir), retrying(dir), opening("DATA"),
                        prompt("DATA", dir, good)}),
                transcript());
}

TEST_F(FileDialogue, ExhaustedInputEndsTheRun) {
  console("nofile.txt\n\n");
  FileName fname("?");
  EXPECT_TRUE(testrun::endsRun([&] { opef2(run, fname, "PARAMETERS", 3, "old", 0); },
                               "end of console input"));
  const Records got = transcript();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), " Default = nofile.txt");
}

// Mode 1: the name given is opened; a failure stops the run with failure status.
TEST_F(FileDialogue, FixedNameThatCannotOpenStopsTheRun) {
  console("\n");
  FileName fname("nofile.txt");
  EXPECT_TRUE(testrun::endsRun([&] { opef2(run, fname, "PARAMETERS", 3, "old", 1); },
                               "nofile.txt"));
  EXPECT_FALSE(run.io.isOpen(3));
  expectRecords({AT,
                 " @ subroutine opef2      ",
                 " @" + std::string(42, '='),
                 " OPENING PARAMETERS FILE",
                 AT,
                 STARS,
                 STARS,
                 STAR_BLANK,
                 " ***        subroutine opef2             ***",
                 STAR_BLANK,
                 " ***                ERROR                ***",
                 STAR_BLANK,
                 STARS,
                 STARS,
                 " COULD NOT OPEN FILE " + padded30("nofile.txt"),
                 " for unit =    3",
                 " ===> STOPPING EXECUTION",
                 " ===> HIT RETURN TO CONTINUE",
                 STARS},
                transcript());
}

TEST_F(FileDialogue, FixedNameOpensWithoutAsking) {
  const std::string report = path("a-report-name-longer-than-thirty-characters.txt");
  console("");
  FileName fname(report);
  opef2(run, fname, "OUTPUT", 8, "unknown", 1);
  EXPECT_EQ(run.io.unitName(8), report);
  EXPECT_EQ(transcript().size(), 5u);
}

// Other modes retry the same name, a bounded number of times.
TEST_F(FileDialogue, RetriesOfAFixedNameAreBounded) {
  run.IOCOM.lpause = false;
  console("");
  FileName fname("nofile.txt");
  EXPECT_TRUE(testrun::endsRun([&] { opef2(run, fname, "DATA", 4, "old", 2); }, "nofile.txt"));
  int warnings = 0;
  for (const std::string& r : transcript()) warnings += r == " ===> RETRYING";
  EXPECT_EQ(warnings, 10);
}

// With an input unit other than 5 the console prompt is used without the
// "Choose" line.
TEST_F(FileDialogue, OtherInputUnitAsksWithoutChoose) {
  writeFile("data.txt", "title\n");
  const std::string good = path("data.txt");
  console("");
  writeFile("answers", good + "\n");
  run.io.bind(7, std::fopen(path("answers").c_str(), "r"), path("answers"), true, true);
  run.IOCOM.iuin = 7;
  FileName fname("?");
  opef2(run, fname, "DATA", 4, "old", 0);
  run.io.close(7);
  EXPECT_TRUE(run.io.isOpen(4));
  Records expected = opening("DATA");
  expected.pop_back();
  expectRecords(concat({expected, prompt("DATA", "?", good)}), transcript());
}
