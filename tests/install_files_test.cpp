// The files an installation carries besides the program: the manual page,
// the desktop entry and the MIME types. The page is held to the program:
// every option it parses, --help and the page name alike, and every script
// command and key name the script reader takes is on the page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "files/vector_file.h"
#include "model/workspace.h"
#include "tests/support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = ORVANTA_SOURCE_DIR;

using testing_support::ReadAll;

struct ToolRun {
  int exit_code = -1;
  std::string output;  // standard output and standard error together
};

ToolRun Shell(const std::string& command) {
  const testing_support::CommandRun run = testing_support::RunShell(command + " 2>&1");
  return {run.exit_code, run.out};
}

bool OnPath(const std::string& tool) { return Shell("command -v " + tool).exit_code == 0; }

std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.insert((*it)[1]);
  return found;
}

// Option names written in a text: "-o", "--dmin", each after a blank, a
// comma or a parenthesis (so "right-handed" and "10^-12" are none).
std::set<std::string> OptionsIn(const std::string& text) {
  return Matches(text, std::regex(R"((?:^|[\s,(\[|])(--?[a-z][a-z-]*))"));
}

// The man(7) source between ".SH NAME" and the next section heading.
std::string Section(const std::string& page, const std::string& name) {
  const size_t start = page.find("\n.SH " + name + "\n");
  if (start == std::string::npos) return "";
  const size_t end = page.find("\n.SH ", start + 1);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The tags of a section's .TP paragraphs (the line after each .TP), with the
// page's escaped hyphens as plain ones.
std::string Tags(const std::string& section) {
  std::string tags;
  std::istringstream lines(section);
  bool tag_next = false;
  for (std::string line; std::getline(lines, line);) {
    if (tag_next) tags += std::regex_replace(line, std::regex(R"(\\-)"), "-") + "\n";
    tag_next = line == ".TP";
  }
  return tags;
}

const std::string& Page() {
  static const std::string page = ReadAll(kSource / "man/orvanta.1");
  return page;
}

TEST(ManPage, FormatsWithoutWarnings) {
  ASSERT_FALSE(Page().empty());
  const ToolRun run = Shell("groff -man -Tutf8 -ww -z '" + (kSource / "man/orvanta.1").string() + "'");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, "");
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "SCRIPT LANGUAGE", "FILES",
                              "ENVIRONMENT", "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
    EXPECT_NE(Section(Page(), section), "") << section;
}

// The options the program parses (the comparisons of app/options.cpp), those
// --help names and those the page's OPTIONS describe are the same.
TEST(ManPage, DescribesEveryOptionTheProgramTakes) {
  const std::set<std::string> parsed =
      Matches(ReadAll(kSource / "app/options.cpp"), std::regex(R"re(a == "(-[^"]+)")re"));
  ASSERT_GE(parsed.size(), 20u);
  const ToolRun help = Shell(std::string("'") + ORVANTA_BINARY + "' --help");
  ASSERT_EQ(help.exit_code, 0);
  const std::set<std::string> in_help = OptionsIn(help.output);
  const std::set<std::string> on_page = OptionsIn(Tags(Section(Page(), "OPTIONS")));
  EXPECT_EQ(in_help, parsed) << help.output;
  EXPECT_EQ(on_page, parsed);
}

// Every command word and key name the script reader takes is on the page.
TEST(ManPage, DescribesTheWholeScriptLanguage) {
  const std::string reader = ReadAll(kSource / "platform/input_script.cpp");
  const std::set<std::string> verbs = Matches(reader, std::regex(R"re(verb == "([a-z]+)")re"));
  const std::set<std::string> keys = Matches(reader, std::regex(R"re(\{"([A-Za-z0-9]+)", \{k)re"));
  ASSERT_EQ(verbs.size(), 5u);
  ASSERT_GE(keys.size(), 27u);
  const std::string language = Section(Page(), "SCRIPT LANGUAGE");
  const std::string tags = Tags(language);
  for (const std::string& verb : verbs)
    EXPECT_TRUE(std::regex_search(tags, std::regex("(^|\\n)\\.BI? " + verb + "\\b"))) << verb;
  const bool function_keys_as_range = language.find("{F1} \" to \" {F12}") != std::string::npos;
  for (const std::string& key : keys) {
    const bool in_range = function_keys_as_range && std::regex_match(key, std::regex("F[0-9]+"));
    EXPECT_TRUE(in_range || language.find("{" + key + "}") != std::string::npos) << key;
  }
  EXPECT_NE(language.find("{{}"), std::string::npos);
}

TEST(DesktopEntry, Validates) {
  if (!OnPath("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed";
  const ToolRun run = Shell("desktop-file-validate '" + (kSource / "desktop/orvanta.desktop").string() + "'");
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output.find("error:"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("warning:"), std::string::npos) << run.output;
}

// The MIME file as an XML reader sees it: one line per glob and magic string.
std::string MimeDeclarations() {
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "n = '{http://www.freedesktop.org/standards/shared-mime-info}'\n"
      "for t in E.parse(sys.argv[1]).getroot().iter(n + 'mime-type'):\n"
      "    for g in t.iter(n + 'glob'): print('glob', t.get('type'), g.get('pattern'))\n"
      "    for m in t.iter(n + 'match'): print('magic', t.get('type'), m.get('offset'), m.get('value'))\n";
  const fs::path file = fs::temp_directory_path() / ("orvanta-mime-" + std::to_string(getpid()) + ".py");
  std::ofstream(file) << script;
  const ToolRun run = Shell("python3 '" + file.string() + "' '" + (kSource / "desktop/orvanta-mime.xml").string() + "'");
  fs::remove(file);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  return run.output;
}

// *.vec is an Orvanta vector file, its magic is how every vector file begins
// (the samples and what "Save as" writes), and every type the desktop entry
// opens is declared.
TEST(MimeTypes, DeclareVectorFilesAndWhatTheDesktopEntryOpens) {
  const std::string declared = MimeDeclarations();
  EXPECT_NE(declared.find("glob application/x-orvanta-vector *.vec\n"), std::string::npos) << declared;
  std::smatch magic;
  ASSERT_TRUE(std::regex_search(declared, magic, std::regex(R"(magic application/x-orvanta-vector 0 (.+)\n)")))
      << declared;
  const std::string start = magic[1];
  int samples = 0;
  for (const auto& entry : fs::directory_iterator(kSource / "data/VECTOR")) {
    if (entry.path().extension() != ".vec") continue;
    ++samples;
    EXPECT_EQ(ReadAll(entry.path()).rfind(start, 0), 0u) << entry.path();
  }
  EXPECT_GT(samples, 0);
  for (int dimension : {3, 5, 6}) {
    Workspace ws;
    ws.settings.dimension = dimension;
    EXPECT_EQ(VectorFileText(ws).rfind(start, 0), 0u) << dimension;
  }

  const std::string entry = ReadAll(kSource / "desktop/orvanta.desktop");
  std::smatch types;
  ASSERT_TRUE(std::regex_search(entry, types, std::regex(R"(\nMimeType=(.*)\n)")));
  for (const std::string& type : Matches(types[1].str(), std::regex("([^;]+);")))
    EXPECT_NE(declared.find("glob " + type + " "), std::string::npos) << type;
  EXPECT_NE(entry.find("\nExec=orvanta %f\n"), std::string::npos);
}

}  // namespace
}  // namespace orv
