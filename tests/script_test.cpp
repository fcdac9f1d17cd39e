// The input script: parsing, and the player driving a headless machine.
#include "platform/input_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/machine.h"
#include "platform/png.h"
#include "tests/support.h"

namespace orv {
namespace {

using Kind = ScriptCommand::Kind;

// The cast turns a byte above 127 into 128–255 where char is signed, so "\x8F" is compared as 143.
// The false flag marks an ordinary byte, as opposed to the scan codes of keys such as {Up}.
std::vector<KeyPress> Plain(std::string_view bytes) {
  std::vector<KeyPress> keys;
  for (char c : bytes) keys.push_back({uint8_t(c), false});
  return keys;
}

// Uses EXPECT rather than ASSERT because GoogleTest's fatal assertions can't be used in a function
// that returns a value. If parsing yields nothing, a default command comes back, so the caller's
// checks still run and report against the same line.
ScriptCommand ParseOne(const std::string& line) {
  std::vector<ScriptCommand> commands;
  std::string error;
  EXPECT_TRUE(ParseScript(line, "t", commands, &error)) << line << ": " << error;
  EXPECT_EQ(commands.size(), 1u) << line;
  return commands.empty() ? ScriptCommand{} : commands[0];
}

TEST(ScriptParse, KeyLinesTypeTheirTextAndNamedKeys) {
  struct Case {
    std::string line;
    std::vector<KeyPress> keys;
  };
  // The true flag says that the number is a scan code and not a character, so each of these keys
  // is one KeyPress here, although reading it from the machine gives two bytes.
  const KeyPress up{kScanUp, true}, f1{kScanF1, true}, f10{kScanF10, true}, del{kScanDelete, true},
      pgdn{kScanPageDown, true}, f11{kScanF11, true}, f12{kScanF12, true}, print{kScanPrintScreen, true};
  // Braces name a key in either letter case. "{{}" types a literal "{" while a "}" outside a name
  // types itself, so "{{}x}" gives the three keys "{x}". The accented and Greek letters are
  // several bytes in UTF-8, but each must become one code page 437 byte.
  const std::vector<Case> cases = {
      {"key ab c", Plain("ab c")},
      {"key  x ", Plain(" x ")},  // everything after "key ", spaces included
      {"key {Enter}{Esc}{Backspace}{Tab}", Plain("\r\x1b\b\t")},
      {"key {Up}{F1}{F10}{Del}{PgDn}", {up, f1, f10, del, pgdn}},
      {"key {del}", {del}},
      {"key {F11}{F12}{PrintScreen}{printscreen}", {f11, f12, print, print}},
      {"key {{}x}", Plain("{x}")},
      {"key Å°α", Plain("\x8F\xF8\xE0")},
      {"key 1{Enter}2", Plain("1\r2")},
  };
  for (const Case& c : cases) {
    ScriptCommand command = ParseOne(c.line);
    EXPECT_EQ(command.kind, Kind::Key) << c.line;
    EXPECT_EQ(command.keys, c.keys) << c.line;
  }
}

TEST(ScriptParse, PointerWaitAndShotLines) {
  struct Case {
    std::string line;
    Kind kind;
    int x, y, buttons, ms;
    std::string file;
  };
  // The coordinates touch the edges of the 640 by 480 screen: 639 and 479 are the last ones
  // accepted. Buttons form a bit mask, left 1 and right 2, so "both" is 3, and a click that names
  // no button is a left click. Fields that a command does not use must stay zero or empty.
  const std::vector<Case> cases = {
      {"move 0 479", Kind::Move, 0, 479, 0, 0, ""},
      {"click 639 0", Kind::Click, 639, 0, 1, 0, ""},
      {"click 10 20 right", Kind::Click, 10, 20, 2, 0, ""},
      {"click 10 20 both", Kind::Click, 10, 20, 3, 0, ""},
      {"wait 250", Kind::Wait, 0, 0, 0, 250, ""},
      {"shot out/a b.png", Kind::Shot, 0, 0, 0, 0, "out/a b.png"},
  };
  for (const Case& c : cases) {
    ScriptCommand command = ParseOne(c.line);
    EXPECT_EQ(command.kind, c.kind) << c.line;
    EXPECT_EQ(command.x, c.x) << c.line;
    EXPECT_EQ(command.y, c.y) << c.line;
    EXPECT_EQ(command.buttons, c.buttons) << c.line;
    EXPECT_EQ(command.ms, c.ms) << c.line;
    EXPECT_EQ(command.file, c.file) << c.line;
  }
}

TEST(ScriptParse, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseScript("# start\n\n   \r\nwait 5\r\n  # indented\nkey a\r\n", "t", commands, &error))
      << error;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].line, 4);
  EXPECT_EQ(commands[1].line, 6);
  EXPECT_EQ(commands[1].keys, Plain("a"));  // the CR of a CRLF file is not typed
}

TEST(ScriptParse, BadLinesNameFileLineAndText) {
  struct Case {
    std::string line;
    std::string problem;
  };
  // Each problem is just a fragment of the expected message. "move 640 0" is one pixel past the
  // right edge, and "Key a" shows that command words, unlike key names, are case-sensitive.
  const std::vector<Case> cases = {
      {"key", "nothing to type"},
      {"key a{Foo}", "unknown key {Foo}"},
      {"key {Enter", "without \"}\""},
      {"key a☃", "no code page 437 key"},
      {"jump 1 2", "unknown command \"jump\""},
      {"Key a", "unknown command"},
      {"move 1", "expected \"move X Y\""},
      {"move 1 2 3", "expected \"move X Y\""},
      {"move 640 0", "screen pixel"},
      {"click 5 -1", "screen pixel"},
      {"click 5 x", "screen pixel"},
      {"click 1 2 middle", "left, right or both"},
      {"wait", "wait MS"},
      {"wait -1", "wait MS"},
      {"wait 1.5", "wait MS"},
      {"shot   ", "shot FILE.png"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(ParseScript("wait 1\n" + c.line + "\n", "demo.txt", commands, &error)) << c.line;
    // rfind with start position 0 can match at the beginning only, so this tests for a prefix.
    EXPECT_EQ(error.rfind("script demo.txt line 2: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_NE(error.find("\"" + c.line + "\""), std::string::npos) << error;
  }
}

// A temporary folder with a script in it, and a headless machine running it.
class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.emplace("script").path();
  }
  // The machine is a local of the test body, so it is already destroyed when the folder object
  // goes.
  void TearDown() override { folder_.reset(); }

  std::unique_ptr<Machine> Run(const std::string& script) {
    std::string path = dir_ + "/input.txt";
    // The stream is a temporary that closes at the end of this statement, so the whole script is
    // on disk before MakeMachine reads it.
    std::ofstream(path) << script;
    MachineOptions options;
    options.headless = true;
    options.script_path = path;
    options.base_dir = dir_;
    std::string error;
    auto machine = MakeMachine(options, &error);
    EXPECT_NE(machine, nullptr) << error;
    return machine;
  }

  std::optional<testing_support::WorkingFolder> folder_;
  std::string dir_;
};

TEST_F(ScriptRun, KeysArriveInOrderOneLineAfterAnother) {
  auto m = Run("key a{Up}\nkey {F10}{Enter}\n");
  std::vector<int> bytes;
  try {
    // The limit of 20 is well above the six bytes expected, so a script that never ends fails the
    // test instead of hanging it.
    for (int i = 0; i < 20; ++i) bytes.push_back(m->ReadKey());
    FAIL() << "the script never ran out";
  } catch (const ScriptExhausted&) {
  }
  // A key with a scan code is read as 0 followed by the code: {Up} gives 0, 72 and {F10} gives 0,
  // 68, while {Enter} is the single byte 13.
  EXPECT_EQ(bytes, (std::vector<int>{'a', 0, 72, 0, 68, 13}));
}

TEST_F(ScriptRun, ExhaustedOnlyAfterTheLastKeyIsRead) {
  auto m = Run("key xy\n");
  EXPECT_TRUE(m->KeyPressed());
  EXPECT_TRUE(m->KeyPressed());  // unread input keeps the script alive
  EXPECT_EQ(m->ReadKey(), 'x');
  EXPECT_TRUE(m->KeyPressed());
  EXPECT_EQ(m->ReadKey(), 'y');
  EXPECT_THROW(m->KeyPressed(), ScriptExhausted);
  EXPECT_THROW(m->MouseButtons(), ScriptExhausted);  // and stays used up
}

TEST_F(ScriptRun, ClickHoldsItsButtonsForAHundredMillisecondsThenReleases) {
  auto m = Run("click 5 6 both\n");
  struct Sample {
    uint64_t at;
    int x, y, buttons;
  };
  std::vector<Sample> samples;
  try {
    for (int i = 0; i < 1000; ++i) {
      Sample s{};
      // Once the script is used up, the exception leaves the loop before push_back, so samples
      // holds complete readings only.
      m->MouseButtons();
      m->MousePosition(s.x, s.y, s.buttons);
      s.at = m->Millis();
      samples.push_back(s);
    }
    FAIL() << "the script never ran out";
  } catch (const ScriptExhausted&) {
  }
  // The checks below compare the first sample with the last, which needs two different ones.
  ASSERT_GE(samples.size(), 2u);
  EXPECT_EQ(samples.front().buttons, 3);
  EXPECT_EQ(samples.front().x, 5);
  EXPECT_EQ(samples.front().y, 6);
  uint64_t pressed = samples.front().at;
  for (const Sample& s : samples)
    EXPECT_EQ(s.buttons, s.at < pressed + kClickHoldMs ? 3 : 0) << "at " << s.at;
  EXPECT_EQ(samples.back().buttons, 0);  // the release was seen before the end
  EXPECT_GE(samples.back().at, pressed + kClickHoldMs);
}

TEST_F(ScriptRun, WaitLetsTimePassWithoutInput) {
  auto m = Run("wait 500\nkey z\n");
  uint64_t start = m->Millis();
  // The body can be empty because polling itself moves the headless clock forward. KeyPressed does
  // not take the key, so 'z' is still there to be read below.
  while (!m->KeyPressed()) {
  }
  EXPECT_GE(m->Millis() - start, 500u);
  EXPECT_LE(m->Millis() - start, 505u);
  EXPECT_EQ(m->ReadKey(), 'z');
}

TEST_F(ScriptRun, ShotWritesTheScreenWithoutThePointer) {
  auto m = Run("move 20 20\nshot out.png\nkey q\n");
  GraphicsDevice& g = m->gfx();
  // Sixteen bars of 40 pixels fill the width of 640: colour 0 covers columns 0 to 39 and colour 15
  // covers 600 to 639.
  for (int c = 0; c < 16; ++c) {
    g.SetFillColour(c);
    g.Bar(c * 40, 0, c * 40 + 39, 479);
  }
  m->MouseShow();
  // The script runs in order, so once 'q' is waiting, the shot on the line before it has been
  // written.
  while (!m->KeyPressed()) {
  }
  std::string where;
  EXPECT_TRUE(FramebufferMatchesPng(g.pixels(), dir_ + "/out.png", &where)) << where;
}

TEST_F(ScriptRun, ShotIsTakenWhenTheProgramWaitsAgain) {
  // The screen drawn after reading the key is what the shot shows.
  auto m = Run("key a\nshot after.png\nkey b\n");
  GraphicsDevice& g = m->gfx();
  EXPECT_EQ(m->ReadKey(), 'a');
  // Drawn between the two reads, so the pixel is in the file only if the shot waits for the second
  // ReadKey.
  g.PutPixel(3, 4, 12);
  EXPECT_EQ(m->ReadKey(), 'b');
  std::vector<uint32_t> rgb;
  int w = 0, h = 0;
  std::string error;
  ASSERT_TRUE(ReadPng(dir_ + "/after.png", rgb, w, h, &error)) << error;
  // Pixels are stored row by row, so x = 3, y = 4 is at index 4 * 640 + 3 = 2563. The PNG holds
  // RGB values, hence the palette lookup for colour 12.
  EXPECT_EQ(rgb[4 * 640 + 3], kVgaPalette[12]);
}

TEST_F(ScriptRun, BadScriptOrNoScriptMakesNoMachine) {
  std::string path = dir_ + "/bad.txt";
  std::ofstream(path) << "wait 10\nclick here\n";
  MachineOptions options;
  options.headless = true;
  options.script_path = path;
  std::string error;
  EXPECT_EQ(MakeMachine(options, &error), nullptr);
  EXPECT_EQ(error, "script " + path + " line 2: expected \"click X Y [left|right|both]\": \"click here\"");

  options.script_path.clear();
  // The previous message contains the word "script" too, so without clearing it the check below
  // could pass on old text.
  error.clear();
  EXPECT_EQ(MakeMachine(options, &error), nullptr);
  EXPECT_NE(error.find("script"), std::string::npos) << error;

  options.script_path = dir_ + "/missing.txt";
  EXPECT_EQ(MakeMachine(options, &error), nullptr);
  EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace orv
