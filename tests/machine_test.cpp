// The machine through its headless back end (virtual time, the mouse state,
// the transcript, the random source), the cursor drawing, screenshots, and
// the window back end on SDL's dummy video driver.
#include "platform/machine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/device_machine.h"
#include "platform/keys.h"
#include "platform/png.h"
#include "tests/support.h"

namespace orv {
namespace {

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = folder_.emplace("machine").path();
  }
  void TearDown() override { folder_.reset(); }

  // A headless machine whose script keeps it alive for a long while.
  std::unique_ptr<Machine> Headless(const std::string& script = "wait 1000000\n",
                                    MachineOptions options = {}) {
    std::string path = dir_ + "/input.txt";
    std::ofstream(path) << script;
    options.headless = true;
    options.script_path = path;
    options.base_dir = dir_;
    std::string error;
    auto machine = MakeMachine(options, &error);
    EXPECT_NE(machine, nullptr) << error;
    return machine;
  }

  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::optional<testing_support::WorkingFolder> folder_;
  std::string dir_;
};

TEST_F(MachineTest, VirtualTimeAdvancesOneMillisecondPerPollAndByDelays) {
  auto m = Headless();
  EXPECT_EQ(m->Millis(), 0u);
  m->KeyPressed();
  m->MouseButtons();
  int x, y, b;
  m->MousePosition(x, y, b);
  EXPECT_EQ(m->Millis(), 3u);
  EXPECT_EQ(m->Millis(), 3u);  // reading the clock is no poll
  m->Delay(250);
  EXPECT_EQ(m->Millis(), 253u);
  m->Delay(0);
  m->Delay(-5);
  EXPECT_EQ(m->Millis(), 253u);
}

TEST_F(MachineTest, MouseRangesClampWhatIsReported) {
  auto m = Headless("move 600 400\nwait 1000000\n");
  m->MouseButtons();  // a poll runs the "move"
  struct Case {
    int x1, x2, y1, y2;
    int want_x, want_y;
  };
  const Case cases[] = {
      {0, 639, 0, 479, 600, 400},     // the whole screen by default
      {100, 200, 450, 470, 200, 450}, // clamped into the ranges
      {700, 650, 10, 0, 650, 10},     // reversed bounds are swapped
      {0, 639, 0, 479, 600, 400},     // the pointer itself never moved
  };
  for (const Case& c : cases) {
    m->MouseRangeX(c.x1, c.x2);
    m->MouseRangeY(c.y1, c.y2);
    int x, y, buttons;
    m->MousePosition(x, y, buttons);
    EXPECT_EQ(x, c.want_x) << c.x1 << ".." << c.x2;
    EXPECT_EQ(y, c.want_y) << c.y1 << ".." << c.y2;
  }
}

TEST_F(MachineTest, ShowAndHideNestAndShowNeverGoesAboveZero) {
  auto m = Headless();
  EXPECT_TRUE(m->MousePresent());
  EXPECT_FALSE(m->MouseVisible());  // starts hidden
  m->MouseShow();
  EXPECT_TRUE(m->MouseVisible());
  m->MouseShow();
  m->MouseHide();
  EXPECT_FALSE(m->MouseVisible());  // the second show did not count
  m->MouseHide();
  m->MouseShow();
  EXPECT_FALSE(m->MouseVisible());
  m->MouseShow();
  EXPECT_TRUE(m->MouseVisible());
}

TEST_F(MachineTest, SayAppendsUtf8LinesToTheTranscript) {
  MachineOptions options;
  options.transcript_path = dir_ + "/transcript.txt";
  std::ofstream(options.transcript_path) << "earlier\n";
  auto m = Headless("wait 1000000\n", options);
  m->Say("button", "\x8F ok");
  m->Say("beep", "");
  m->Say("note", "90\xF8 \xAE\xE0\xAF");
  EXPECT_EQ(Read(options.transcript_path), "earlier\nbutton: Å ok\nbeep\nnote: 90° «α»\n");
}

TEST_F(MachineTest, WithoutTranscriptSayWritesNothing) {
  auto m = Headless();
  m->Say("note", "hello");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);  // the script only
}

TEST_F(MachineTest, RandomIsReproducibleFromTheSeed) {
  MachineOptions options;
  options.seed = 1234;
  options.seed_given = true;
  auto a = Headless("wait 1000000\n", options);
  auto b = Headless("wait 1000000\n", options);
  std::vector<uint32_t> first, again;
  for (int i = 0; i < 8; ++i) first.push_back(a->Random(1000));
  for (int i = 0; i < 8; ++i) again.push_back(b->Random(1000));
  EXPECT_EQ(first, again);
  // Pinned: a changed generator would change every seeded starfield.
  EXPECT_EQ(first, (std::vector<uint32_t>{195, 964, 946, 579, 989, 529, 430, 583}));
  EXPECT_EQ(a->Random(1), 0u);

  std::vector<int> counts(6);
  for (int i = 0; i < 6000; ++i) {
    uint32_t r = a->Random(6);
    ASSERT_LT(r, 6u);
    ++counts[r];
  }
  for (int count : counts) EXPECT_NEAR(count, 1000, 150);
}

// Cursor masks: keep where the screen bit is set, then XOR 15 where the
// cursor bit is set; bit 15 is the leftmost pixel; the hot spot sits on (x, y).
TEST(DrawCursor, MasksCombinePerPixelAroundTheHotSpot) {
  std::vector<uint8_t> frame(640 * 480, 5);
  CursorShape shape{};
  for (int row = 0; row < 16; ++row) shape.screen_mask[row] = 0xFFFF;
  shape.screen_mask[0] = 0x3FFF;  // columns 0, 1 cleared
  shape.cursor_mask[0] = 0xA000;  // columns 0, 2 inverted
  shape.hot_x = 1;
  shape.hot_y = 0;
  DrawCursor(frame.data(), shape, 100, 50);
  const uint8_t* row = &frame[50 * 640 + 99];
  EXPECT_EQ(row[0], 15);  // cleared, then inverted
  EXPECT_EQ(row[1], 0);   // cleared
  EXPECT_EQ(row[2], 10);  // kept, inverted
  EXPECT_EQ(row[3], 5);   // kept
  EXPECT_EQ(frame[50 * 640 + 98], 5);  // left of the shape
}

TEST(DrawCursor, StaysInsideTheScreenAtItsEdges) {
  std::vector<uint8_t> frame(640 * 480 + 64, 7);  // the tail must not be touched
  CursorShape shape = DefaultCursorShape();
  shape.hot_x = 8;
  shape.hot_y = 8;
  for (auto [x, y] : {std::pair{0, 0}, {639, 479}, {639, 0}, {0, 479}})
    DrawCursor(frame.data(), shape, x, y);
  for (size_t i = 640 * 480; i < frame.size(); ++i) ASSERT_EQ(frame[i], 7);
}

TEST_F(MachineTest, PngRoundTripIsExactAndDeterministic) {
  std::vector<uint8_t> screen(640 * 480);
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = uint8_t((i * 7 + i / 640) % 16);
  std::string a = dir_ + "/a.png", b = dir_ + "/b.png", error;
  ASSERT_TRUE(WritePng(a, screen.data(), 640, 480, &error)) << error;
  ASSERT_TRUE(WritePng(b, screen.data(), 640, 480, &error)) << error;
  EXPECT_EQ(Read(a), Read(b));

  std::vector<uint32_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPng(a, rgb, w, h, &error)) << error;
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  for (size_t i = 0; i < screen.size(); ++i) ASSERT_EQ(rgb[i], kVgaPalette[screen[i]]) << i;

  std::string where;
  EXPECT_TRUE(FramebufferMatchesPng(screen.data(), a, &where)) << where;
  screen[3 * 640 + 17] ^= 1;
  EXPECT_FALSE(FramebufferMatchesPng(screen.data(), a, &where));
  EXPECT_NE(where.find("(17, 3)"), std::string::npos) << where;
}

TEST_F(MachineTest, PngErrorsAreReported) {
  std::vector<uint8_t> small(4 * 2, 1);
  std::string error, where;
  EXPECT_FALSE(WritePng(dir_ + "/no/such/folder.png", small.data(), 4, 2, &error));
  EXPECT_NE(error.find("folder.png"), std::string::npos) << error;

  std::ofstream(dir_ + "/junk.png") << "not a png";
  std::vector<uint32_t> rgb;
  int w, h;
  EXPECT_FALSE(ReadPng(dir_ + "/junk.png", rgb, w, h, &error));

  ASSERT_TRUE(WritePng(dir_ + "/small.png", small.data(), 4, 2, &error)) << error;
  std::vector<uint8_t> screen(640 * 480, 1);
  EXPECT_FALSE(FramebufferMatchesPng(screen.data(), dir_ + "/small.png", &where));
  EXPECT_NE(where.find("4 × 2"), std::string::npos) << where;
}

// The window back end, on SDL's dummy video driver so no display is needed.
class WindowMachine : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    MachineTest::TearDown();
  }
};

TEST_F(WindowMachine, RunsAScriptThenHandsOverToTheDevices) {
  std::string path = dir_ + "/input.txt";
  std::ofstream(path) << "key q{Left}\nclick 3 4 right\n";
  MachineOptions options;
  options.script_path = path;
  std::string error;
  auto m = MakeMachine(options, &error);
  ASSERT_NE(m, nullptr) << error;
  m->MouseShow();
  EXPECT_EQ(m->ReadKey(), 'q');
  EXPECT_EQ(m->ReadKey(), kKeyExtended);
  EXPECT_EQ(m->ReadKey(), kScanLeft);
  while (m->MouseButtons() == 0) {
  }
  uint64_t pressed = m->Millis();
  while (m->MouseButtons() == 2) m->gfx().PutPixel(0, 0, int(m->Millis() % 16));
  EXPECT_GE(m->Millis() - pressed, uint64_t(kClickHoldMs) - 1);
  // Used up: the window goes on with the real devices, which stay quiet.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(m->KeyPressed());
  uint64_t before = m->Millis();
  m->Delay(30);
  EXPECT_GE(m->Millis() - before, 30u);
  m->Tone(440, 20);
}

TEST_F(WindowMachine, MissingDisplayIsAClearError) {
  setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
  std::string error;
  EXPECT_EQ(MakeMachine(MachineOptions{}, &error), nullptr);
  EXPECT_EQ(error.rfind("cannot open a window: ", 0), 0u) << error;
}

}  // namespace
}  // namespace orv
