// Malformed input from the screen: every reader, fed truncated files, missing
// sections, numbers out of range, NaN and infinity, false counts, binary
// garbage and 10 MB lines, shows a message box and leaves the picture (and
// the operator table) as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <regex>

#include "files/cif_file.h"
#include "files/vector_file.h"
#include "model/text_scanner.h"
#include "symmetry/operators.h"
#include "tests/harness.h"

namespace orv {
namespace {

using harness::ListRow;
using harness::MenuItem;
using harness::PickName;
using harness::ProgramRun;
using harness::RunInProcess;
using harness::kCloseBox;
using harness::kMain;
using harness::kOperatorsCancel;
using harness::kQuit;
using harness::kStop;

using Mutation = std::function<std::string(const std::string&)>;
struct Case {
  std::string label;
  Mutation mutate;
};

std::string Replace(const std::string& text, const std::string& pattern, const std::string& by) {
  std::string out = std::regex_replace(text, std::regex(pattern), by, std::regex_constants::format_first_only);
  EXPECT_NE(out, text) << "pattern " << pattern << " not found";
  return out;
}

std::string Garbage() {
  std::mt19937 rng(9);
  std::string out(4096, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

const std::string kTenMegabyteNumber(10 << 20, '7');
const std::string kTenMegabyteWord(10 << 20, 'x');

// The ways a file can be broken that every reader must survive; `number` is
// a pattern for one number of the data, `count` for a count the file gives;
// `keep` starts each replacement (for example "$1" to keep a group).
std::vector<Case> CommonCases(const std::string& number, const std::string& count, const std::string& keep = "") {
  return {
      {"truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"beyond double", [=](const std::string& t) { return Replace(t, number, keep + "1e999"); }},
      {"nan", [=](const std::string& t) { return Replace(t, number, keep + "nan"); }},
      {"infinity", [=](const std::string& t) { return Replace(t, number, keep + "-inf"); }},
      {"negative count", [=](const std::string& t) { return Replace(t, count, keep + "-5"); }},
      {"count beyond the file", [=](const std::string& t) { return Replace(t, count, keep + "99999"); }},
      {"count beyond int", [=](const std::string& t) { return Replace(t, count, keep + "99999999999999999999"); }},
      {"binary garbage", [](const std::string&) { return Garbage(); }},
      {"10 MB number", [=](const std::string& t) { return Replace(t, number, keep + kTenMegabyteNumber); }},
      {"10 MB line", [](const std::string& t) { return kTenMegabyteWord + "\n" + t.substr(0, t.size() / 3); }},
  };
}

std::string ShippedText(const std::string& path) {
  std::optional<std::string> text = ReadWholeFile(std::string(ORVANTA_SOURCE_DIR) + "/data/" + path);
  EXPECT_TRUE(text.has_value()) << path;
  return text.value_or("");
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Loads hex_cell.vec as the picture before the command, then breaks a file.
std::function<void(Workspace&, Ui&)> Prepare(const std::string& picture, const std::string& path,
                                             const std::string& text) {
  return [=](Workspace& ws, Ui&) {
    ASSERT_EQ(ReadVectorFile(ws, picture).message(), "");
    ASSERT_EQ(LoadOperators(ws).message(), "");
    Write(path, text);
  };
}

// Draws the picture, runs the command with its message box (the text `box`,
// when given), and compares.
void Expect(const std::string& name, const std::string& picture, const std::string& path, const std::string& text,
            const std::vector<std::string>& command, const std::vector<std::string>& after_box = {},
            const std::string& box = "") {
  std::vector<std::string> script = {kStop, "wait 300", "shot before.png"};
  script.insert(script.end(), command.begin(), command.end());
  script.push_back(kCloseBox);  // closes the message box
  script.insert(script.end(), after_box.begin(), after_box.end());
  script.insert(script.end(), {kStop, "wait 300", "shot after.png", kQuit});
  Workspace before, after;
  ProgramRun run = RunInProcess(name, script, Prepare(picture, path, text), &after);
  ASSERT_EQ(run.exit_code, 0) << name << ": " << run.errors;
  EXPECT_NE(run.transcript.find("box: "), std::string::npos) << name << ": " << run.transcript.substr(0, 2000);
  for (const std::string& line : harness::TranscriptLines(run))  // a message quotes little of the input
    EXPECT_LT(line.size(), 200u) << name << ": " << line.substr(0, 200);
  EXPECT_EQ(harness::FirstDifference(harness::LoadShot(run, "before.png"), harness::LoadShot(run, "after.png"), 0, 25),
            "")
      << name;
  EXPECT_EQ(after.files.current_data_name, picture) << name;
  if (!box.empty()) {
    EXPECT_NE(run.transcript.find("box: " + box + "\n"), std::string::npos) << run.transcript;
  }
}

TEST(MalformedInput, VectorFilesAreRefused) {
  const std::string good = ShippedText("VECTOR/hex_cell.vec");
  std::vector<Case> cases = CommonCases(R"(1\.00)", R"(\b14\b)");
  cases.push_back({"missing section", [](const std::string& t) { return Replace(t, R"(\[vectors\])", "[vextors]"); }});
  cases.push_back({"dimension 9", [](const std::string& t) { return Replace(t, R"(\[dimension\]\r\n3)", "[dimension]\r\n9"); }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Open File, then Import File: zz_bad.vec is the last of six vector files.
    Expect("bad-vec-open", "hex_cell.vec", "VECTOR/zz_bad.vec", c.mutate(good),
           {kMain, ListRow(1), harness::PickOpenFile("zz_bad.vec", {"zz_bad.vec"})});
    Expect("bad-vec-import", "hex_cell.vec", "VECTOR/zz_bad.vec", c.mutate(good), {kMain, ListRow(4), PickName(6, 6)});
  }
}

TEST(MalformedInput, PolyhedraAreRefused) {
  const std::string good = ShippedText("POLY/pyramid.phd");
  std::vector<Case> cases = CommonCases(R"(( )1\.5)", R"((\n)5 5)", "$01");
  cases.push_back({"faces missing", [](const std::string& t) { return t.substr(0, t.find("4 1 2 3 4")); }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Expect("bad-phd", "hex_cell.vec", "POLY/zz_bad.phd", c.mutate(good), {kMain, ListRow(25), PickName(8, 8)});
  }
}

TEST(MalformedInput, DiffractionPatternsAreRefused) {
  const std::string good = ShippedText("DIFF/small.hkl");
  std::vector<Case> cases = CommonCases(R"(80\.5)", R"(\[DIMENSION\]\n3)");
  for (Case& c : cases)  // the count of a pattern is its dimension
    if (c.label.find("count") != std::string::npos) {
      const std::string by = c.label == "negative count" ? "-5" : c.label == "count beyond the file" ? "99999"
                                                                                                  : "99999999999999999999";
      c.mutate = [by](const std::string& t) { return Replace(t, R"(\[DIMENSION\]\n3)", "[DIMENSION]\n" + by); };
    }
  cases.push_back({"no [END]", [](const std::string& t) { return Replace(t, R"(\[END\])", "[EN D]"); }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // zz_bad.hkl is the last of six names, after the sample CIFs.
    Expect("bad-hkl", "hex_cell.vec", "DIFF/zz_bad.hkl", c.mutate(good), {kMain, ListRow(22), harness::PickDiffractionFile("zz_bad.hkl", {"zz_bad.hkl"})});
  }
}

// A CIF in DIFF\ that cannot be read: "3D Diffraction" shows the CIF
// reader's message and computes nothing.
TEST(MalformedInput, CifsInDiffractionAreRefusedWithTheReadersMessage) {
  const std::string good = ShippedText("DIFF/srtio3.cif");
  const std::vector<Case> cases = {
      {"truncated", [](const std::string& t) { return t.substr(0, t.find("loop_\n_atom_site_label")); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"binary garbage", [](const std::string&) { return Garbage(); }},
      {"no cell a", [](const std::string& t) { return Replace(t, R"(_cell_length_a 3\.9051\n)", ""); }},
      {"cell a not a number", [](const std::string& t) { return Replace(t, R"(length_a 3\.9051)", "length_a abc"); }},
      {"coordinate not a number", [](const std::string& t) { return Replace(t, R"(Ti 0\.5)", "Ti nan"); }},
      {"stray text field", [](const std::string& t) { return Replace(t, R"(_title\n;)", "_title\n;\n;\n;"); }},
      {"10 MB line", [](const std::string& t) { return kTenMegabyteWord + "\n" + t; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string text = c.mutate(good);
    CrystalData data;
    const std::string message = ReadCif(text, "zz_bad.cif", data).message();
    ASSERT_NE(message, "");
    // zz_bad.cif is the last of six names.
    Expect("bad-diff-cif", "hex_cell.vec", "DIFF/zz_bad.cif", text, {kMain, ListRow(22), harness::PickDiffractionFile("zz_bad.cif", {"zz_bad.cif"})}, {}, message);
  }
}

TEST(MalformedInput, BrokenTablesAreReportedAndTheOperatorsStay) {
  const std::string qmatrix = ShippedText("qmatrix.dat");
  for (const Case& c : CommonCases(R"((#13 [^\n]*\n[^\n]*\n)6 1 1)", R"((\n)#13 )", "$01")) {
    SCOPED_TRACE("qmatrix.dat " + c.label);
    // ico_12.vec needs lattice matrix 13: refused, the crystal picture stays.
    Expect("bad-qmatrix", "hex_cell.vec", "qmatrix.dat", c.mutate(qmatrix), {kMain, ListRow(1), harness::PickOpenFile("ico_12.vec")});
  }
  const std::string table = ShippedText("oz.sgr");
  const std::vector<std::string> edit_and_cancel = {kMain, ListRow(20)};
  for (const Case& c : CommonCases(R"((#194 [^\n]*\n)1 0 1 12)", R"((\n)#194 )", "$01")) {
    SCOPED_TRACE("oz.sgr " + c.label);
    Expect("bad-ozsgr", "hex_cell.vec", "oz.sgr", c.mutate(table), edit_and_cancel, {kOperatorsCancel});
  }
  const std::string operators = ShippedText("icosahed.opr");
  std::vector<Case> cases = CommonCases(R"(x,v,y,z,t,u)", R"(^60)");
  cases.push_back({"operator text", [](const std::string& t) { return Replace(t, R"(x,v,y,z,t,u)", "x,v,y,z+1/0,t,u"); }});
  for (const Case& c : cases) {
    SCOPED_TRACE("icosahed.opr " + c.label);
    Expect("bad-opr", "ico_12.vec", "icosahed.opr", c.mutate(operators), edit_and_cancel, {kOperatorsCancel});
  }
}

}  // namespace
}  // namespace orv
