// The documentation against the program itself.
//
// A fenced block of README.md or docs/*.md whose info string is "text KIND"
// quotes the program's output, and must appear in it line for line (trailing
// blanks aside, which Markdown does not show). A line "[...]" inside a block
// stands for lines left out: the pieces around it must appear in that order.
// The kinds:
//   report     the report of `quenor run examples/normal.par examples/normal.dat`
//   help       `quenor --help`;  help run, help batch, help convert: `quenor run --help` ...
//   summary    summary.csv of `quenor batch examples/normal.par examples/normal.dat
//              examples/strikeslip.dat examples/capacity.dat --out out`
//   convert    `quenor convert examples/normal-rake.csv`
// A block marked "text" alone is not checked.
//
// The figures of docs/figures are what the program draws from their inputs.
//
// The manual page docs/quenor.1: man reads it without a warning, and it names
// every option and subcommand that --help lists, with the program's version.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "text_match.hpp"
#include "scratch_dir.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = QUENOR_SOURCE_DIR;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    const auto end = l.find_last_not_of(" \t\r");
    out.push_back(end == std::string::npos ? "" : l.substr(0, end + 1));
  }
  return out;
}

// A scratch folder holding a copy of examples/, where the program is run as
// the documentation shows it: from the folder, with relative names.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "quenor-docs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    dir_ = pattern;
    fs::copy(kSource / "examples", dir_ / "examples", fs::copy_options::recursive);
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

  // Runs `quenor ARGS` in the folder; standard output, or the file OUTPUT
  // of the folder when given.
  std::string run(const std::string& args, const std::string& output = "") const {
    const fs::path out = dir_ / ".stdout";
    const std::string command = "cd '" + dir_.string() + "' && '" + std::string(QUENOR_BINARY) + "' " + args +
                                " > '" + out.string() + "' 2> /dev/null";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    return slurp(output.empty() ? out : dir_ / output);
  }

 private:
  fs::path dir_;
};

struct Excerpt {
  std::string file;
  int line = 0;  // of the opening fence
  std::string kind;
  std::vector<std::string> body;
};

// The fenced blocks marked "text KIND" of one Markdown file. The fence may be
// indented (a block inside a list item); that indent is taken off its lines.
std::vector<Excerpt> excerpts(const fs::path& file) {
  std::vector<Excerpt> out;
  const std::vector<std::string> text = lines(slurp(file));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string& l = text[i];
    const auto indent = l.find_first_not_of(' ');
    if (indent == std::string::npos || l.compare(indent, 3, "```") != 0) continue;
    const std::string info = l.substr(indent + 3);
    std::size_t j = i + 1;
    std::vector<std::string> body;
    for (; j < text.size(); ++j) {
      const auto at = text[j].find_first_not_of(' ');
      if (at != std::string::npos && text[j].compare(at, 3, "```") == 0) break;
      body.push_back(text[j].size() >= indent ? text[j].substr(indent) : "");
    }
    if (info.rfind("text ", 0) == 0) {
      out.push_back({fs::relative(file, kSource).string(), static_cast<int>(i + 1), info.substr(5), body});
    }
    i = j;  // past the closing fence
  }
  return out;
}

std::vector<fs::path> markdownFiles() {
  std::vector<fs::path> files{kSource / "README.md"};
  for (const auto& e : fs::directory_iterator(kSource / "docs"))
    if (e.path().extension() == ".md") files.push_back(e.path());
  return files;
}

// Whether the pieces of BODY between "[...]" lines appear in OUTPUT, each
// as consecutive lines, in order; on failure WHY names the first piece that
// does not.
bool appearsIn(const std::vector<std::string>& body, const std::vector<std::string>& output, std::string& why) {
  std::vector<std::vector<std::string>> pieces(1);
  for (const std::string& l : body) {
    if (l == "[...]")
      pieces.emplace_back();
    else
      pieces.back().push_back(l);
  }
  std::size_t from = 0;
  for (const auto& piece : pieces) {
    if (piece.empty()) continue;
    bool found = false;
    for (std::size_t at = from; at + piece.size() <= output.size() && !found; ++at) {
      if (std::equal(piece.begin(), piece.end(), output.begin() + static_cast<std::ptrdiff_t>(at))) {
        found = true;
        from = at + piece.size();
      }
    }
    if (!found) {
      why = "this piece is not in the output (after what came before it):\n";
      for (const std::string& l : piece) why += "  |" + l + "\n";
      return false;
    }
  }
  return true;
}

TEST(Documentation, QuotedOutputIsTheProgramsOwn) {
  Scratch scratch;
  const std::map<std::string, std::string> commands{
      {"report", "run examples/normal.par examples/normal.dat -q"},
      {"help", "--help"},
      {"help run", "run --help"},
      {"help batch", "batch --help"},
      {"help convert", "convert --help"},
      {"convert", "convert examples/normal-rake.csv"},
  };
  std::map<std::string, std::vector<std::string>> outputs;
  auto output = [&](const std::string& kind) -> const std::vector<std::string>* {
    if (!outputs.count(kind)) {
      if (kind == "summary") {
        outputs[kind] = lines(scratch.run("batch examples/normal.par examples/normal.dat examples/strikeslip.dat "
                                          "examples/capacity.dat --out out -q",
                                          "out/summary.csv"));
      } else if (commands.count(kind)) {
        outputs[kind] = lines(scratch.run(commands.at(kind)));
      } else {
        return nullptr;
      }
    }
    return &outputs[kind];
  };

  std::map<std::string, int> count;
  for (const fs::path& file : markdownFiles()) {
    for (const Excerpt& e : excerpts(file)) {
      const std::vector<std::string>* out = output(e.kind);
      ASSERT_NE(out, nullptr) << e.file << ":" << e.line << ": unknown excerpt kind \"" << e.kind << "\"";
      std::string why;
      EXPECT_TRUE(appearsIn(e.body, *out, why)) << e.file << ":" << e.line << ": the " << e.kind
                                                << " excerpt differs from the program's output; " << why;
      ++count[e.file + " " + e.kind];
    }
  }
  // The guide to the report quotes the report, section by section; the
  // README its quick start.
  EXPECT_GE(count["docs/report.md report"], 10);
  EXPECT_GE(count["README.md report"], 1);
  EXPECT_GE(count["README.md summary"], 1);
  EXPECT_GE(count["README.md help"], 1);
}

// The piece finder itself: a changed line, a piece out of order and a gap
// are caught; trailing blanks are not compared.
TEST(Documentation, ExcerptMatching) {
  const std::vector<std::string> out = lines("a\nb  \nc\nd\ne\n");
  std::string why;
  EXPECT_TRUE(appearsIn({"b", "c"}, out, why));
  EXPECT_TRUE(appearsIn({"a", "[...]", "d", "e"}, out, why));
  EXPECT_FALSE(appearsIn({"b", "d"}, out, why));
  EXPECT_FALSE(appearsIn({"d", "[...]", "b"}, out, why));
  EXPECT_FALSE(appearsIn({"b", "x"}, out, why));
  EXPECT_NE(why.find("|x"), std::string::npos);
}

// The figures of docs/figures are the program's own SVG pictures: made again
// from their inputs, they are byte for byte the files committed.
TEST(Documentation, FiguresAreThePrograms) {
  Scratch scratch;
  fs::copy(kSource / "docs/figures", scratch.dir() / "figures");
  const struct {
    const char* args;
    const char* figure;
  } figures[] = {
      {"run figures/six-faults.par figures/six-faults.dat -o /dev/null -q --svg six", "six-faults-stereonet.svg"},
      {"run examples/normal.par examples/normal.dat -o /dev/null -q --svg normal", "normal-stereonet.svg"},
  };
  for (const auto& f : figures) {
    const std::string folder = std::string(f.args).substr(std::string(f.args).rfind(' ') + 1);
    scratch.run(f.args);
    EXPECT_TRUE(slurp(scratch.dir() / folder / "stereonet.svg") == slurp(kSource / "docs/figures" / f.figure))
        << "docs/figures/" << f.figure << " is not what `quenor " << f.args << "` draws now: make it again";
  }
}

bool haveMan() { return std::system("command -v man > /dev/null 2>&1") == 0; }

TEST(ManualPage, ReadsWithoutWarnings) {
  if (!haveMan()) GTEST_SKIP() << "man is not installed (Debian package man-db)";
  const testrun::ScratchDir scratch{"quenor-docs-man"};
  const fs::path err = scratch.dir() / "man.err";
  const std::string command = "MANWIDTH=80 man --warnings -l '" + (kSource / "docs/quenor.1").string() +
                              "' > /dev/null 2> '" + err.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(slurp(err), "");
}

// Every subcommand and long option of --help is in the manual page, written
// as roff writes a minus sign ("\-\-json"), and its heading carries the
// version that --version prints.
TEST(ManualPage, AgreesWithHelp) {
  Scratch scratch;
  const std::string page = slurp(kSource / "docs/quenor.1");
  std::set<std::string> options;
  for (const char* sub : {"", "run ", "batch ", "convert "}) {
    const std::string help = scratch.run(std::string(sub) + "--help");
    for (const auto& m : testtext::matches(help, R"(--([a-z][a-z-]*))")) options.insert(m[1]);
  }
  EXPECT_GE(options.size(), 10u);
  for (const std::string& o : options) {
    std::string roff = "\\-\\-";
    for (char c : o) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.find(roff), std::string::npos) << "--" << o << " is not in docs/quenor.1";
  }
  for (const char* sub : {"run", "batch", "convert"}) {
    EXPECT_NE(page.find(".B quenor " + std::string(sub)), std::string::npos) << sub;
  }
  std::string version = scratch.run("--version");  // "quenor 4.3.0\n"
  version = version.substr(0, version.find('\n'));
  const auto heading = testtext::matches(page, R"re(\.TH QUENOR 1 "[^"]*" "([^"]*)")re");
  ASSERT_FALSE(heading.empty()) << "no .TH line";
  EXPECT_EQ(heading[0][1], version);
}

}  // namespace
