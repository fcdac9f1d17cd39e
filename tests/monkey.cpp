#include "tests/monkey.h"

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace orv::monkey {

namespace {

// splitmix64: the same numbers from the same seed with every compiler and library.
class Random {
 public:
  // The seed is scrambled first: consecutive seeds must not give the same
  // sequence shifted by one.
  explicit Random(uint64_t seed) : state_(Mix(seed ^ 0x2545F4914F6CDD1Dull)) {}
  uint64_t Next() { return Mix(state_ += 0x9E3779B97F4A7C15ull); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class T, size_t N>
  const T& Pick(const T (&table)[N]) { return table[Below(static_cast<int>(N))]; }

 private:
  static uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint64_t state_;
};

struct Point {
  int x, y;
};

// The buttons of the main screen but "Quit": Print, SET, MAIN, speed, the
// rotations, stop, zoom, paper, d/d*/Vi/Ve, the switches along the bottom,
// "Background", "NEW" and the origin diamond.
const Point kMainButtons[] = {
    {30, 77},   {30, 100},  {30, 125},  {17, 217},  {43, 217},  {40, 260},  {40, 293},  {40, 326},
    {13, 290},  {40, 358},  {40, 392},  {40, 440},  {30, 155},  {30, 166},  {30, 180},  {30, 191},
    {120, 467}, {234, 467}, {347, 467}, {461, 467}, {576, 467}, {617, 59},  {618, 418}, {618, 440},
    {629, 430}, {606, 430},
};

// The buttons of the diffraction dialog and of the operator editor.
const Point kDialogButtons[] = {
    {150, 163}, {290, 163}, {430, 163}, {500, 163},                          // diffraction
    {450, 432}, {540, 432}, {450, 163}, {540, 163}, {240, 432}, {320, 320},  // operators; a message box
};

const char* const kViewKeys[] = {"1", "2", "3", "4", "5", "6", " ", "0", "+", "-",
                                 "I", "O", "S", "V", "N", "C", "B", "X", "T", "U", "L"};

// Every named key but Escape (which ends the program at the next input).
const char* const kNamedKeys[] = {"{Enter}", "{Backspace}", "{Tab}",  "{Left}", "{Right}", "{Up}",
                                  "{Down}",  "{Home}",      "{End}",  "{PgUp}", "{PgDn}",  "{Ins}",
                                  "{Del}",   "{F1}",        "{F2}",   "{F5}",   "{F10}"};

// Answers a hurried user gives: numbers at every limit, texts where numbers
// are asked, vectors of the wrong length, operator texts, names with blanks.
const char* const kAnswers[] = {
    "1e308", "-1e308", "-0", "1,2", "abc", "my vector file", "-x+1/2,y,z", "x,y,z", "-y,x-y,z+1/3",
    "2147483647", "-2147483648", "225", "1000000", "0.0000001", "1 2 3 4 5 6", "0.5 0 0 0 0 0.5",
    "1 0 0", "0 1 0", "0 0 1", "0.3 0.1 0", "0 0.2 0.1", "1 2", "1 2 3", "0", "1", "2", "3", "4", "5", "7",
    "10", "12", "15", "-1", "1e-308", "nan", "inf", "99999999999999999999", "0.5", "1 1", "2 1", "1 3",
    "3 2 5", "1.5 -2.25 1e3", "x", "VECTOR.PS", "a.vec", "new.vec", "..", "*.vec", "230", "231", "90",
    "180", "0 0 0", "-", ".", "e", "1e", "+-1", "  7  ", "1 1 1 1", "0 0 0 0 0 0", "6", "8", "20", "40",
    "01234567890123456789012345678901234567890123456789",
    "AVeryLongNameOfSeveralWordsWithoutBlanksAtAll.vec", "copy.cif", "kyanite.cif", "(111)", "[1-10]", "c",
    "fig.svg", "fig.pdf", "fig.png",
};

// Numbers as a user picks them: mostly small.
std::string SmallNumber(Random& r) { return std::to_string(r.Chance(80) ? r.Between(0, 12) : r.Between(13, 300)); }

std::string Click(int x, int y, const char* button = "left") {
  // "Quit" (5..55, 52..67) is never clicked, nor pressed by Enter over it.
  if (x >= 4 && x <= 56 && y >= 51 && y <= 68) y = 70;
  std::string line = "click " + std::to_string(x) + " " + std::to_string(y);
  if (std::string(button) != "left") line += std::string(" ") + button;
  return line;
}

const char* SomeButton(Random& r) { return r.Chance(85) ? "left" : r.Chance(60) ? "right" : "both"; }

// Main-menu item k: the items run from y 38 in rows of 14; 0 and 28 lie beside them.
int ItemY(int k) { return 57 + 14 * k; }

void AddAnswer(Random& r, std::vector<std::string>& lines) {
  std::string text = r.Chance(30) ? SmallNumber(r) + (r.Chance(40) ? " " + SmallNumber(r) : "") : r.Pick(kAnswers);
  if (!r.Chance(8)) lines.push_back("key " + text);  // else just Enter: the empty answer
  lines.push_back("key {Enter}");
}

void OpenMainMenu(Random& r, std::vector<std::string>& lines) {
  if (r.Chance(70)) lines.push_back(Click(30, 125));
  else lines.push_back(Click(r.Between(70, 585), r.Between(30, 450), "right"));
}

// "SET", a few rows with their answers, then "okay" or "cancel".
void UseSettings(Random& r, std::vector<std::string>& lines) {
  lines.push_back(Click(30, 100));
  for (int n = r.Between(1, 4); n > 0; --n) {
    const int row = r.Between(1, 11);
    lines.push_back(Click(r.Between(90, 230), ItemY(row)));
    if (row >= 2 && row <= 9) AddAnswer(r, lines);
    if (row == 8) AddAnswer(r, lines);
  }
  lines.push_back(Click(r.Between(90, 230), ItemY(r.Chance(70) ? 13 : 12)));
}

// Main-menu items that ask for vector numbers, which a click on the picture
// answers: Delete, Undelete, Connect, Disconnect, Indices, Length, Angle,
// Distance, Vertex Tiling, Delete Shorter, Delete Longer, Symmetry Operation.
const int kVectorNumberItems[] = {6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19};

std::string InDrawingArea(Random& r, const char* verb) {
  return std::string(verb) + " " + std::to_string(r.Between(69, 583)) + " " + std::to_string(r.Between(57, 444));
}

// A command that asks for vector numbers, answered by clicks on the picture
// (on atoms or beside them), now and then a key or a move between them.
void PickVectors(Random& r, std::vector<std::string>& lines) {
  OpenMainMenu(r, lines);
  lines.push_back(Click(r.Between(90, 230), ItemY(r.Pick(kVectorNumberItems))));
  for (int n = r.Between(1, 4); n > 0; --n) {
    if (r.Chance(20)) lines.push_back(InDrawingArea(r, "move"));
    if (r.Chance(10)) lines.push_back("key " + SmallNumber(r));
    lines.push_back(r.Chance(90) ? InDrawingArea(r, "click") : Click(r.Between(69, 583), r.Between(57, 444), SomeButton(r)));
  }
  if (r.Chance(80)) lines.push_back("key {Enter}");
}

// The pointer over the picture and about it, as a user reads the atoms' names.
void MovePointer(Random& r, std::vector<std::string>& lines) {
  for (int n = r.Between(1, 4); n > 0; --n) {
    if (r.Chance(75)) lines.push_back(InDrawingArea(r, "move"));
    else lines.push_back("move " + std::to_string(r.Between(60, 639)) + " " + std::to_string(r.Between(0, 479)));
    if (r.Chance(50)) lines.push_back("wait " + std::to_string(r.Between(1, 40)));
  }
}

// One action of the user: one or a few script lines.
void AddAction(Random& r, std::vector<std::string>& lines) {
  const int kind = r.Below(100);
  if (kind < 14) {  // a button of the main screen, or the colour column
    const Point& p = r.Pick(kMainButtons);
    if (r.Chance(12)) lines.push_back(Click(r.Between(592, 597), r.Between(54, 449), SomeButton(r)));
    else lines.push_back(Click(p.x, p.y, SomeButton(r)));
  } else if (kind < 16) {
    UseSettings(r, lines);
  } else if (kind < 20) {  // a file: open, import, a pattern or a polyhedron, and a name
    OpenMainMenu(r, lines);
    const int items[] = {1, 1, 4, 22, 25};
    lines.push_back(Click(r.Between(90, 230), ItemY(r.Pick(items))));
    lines.push_back(Click(60 + 150 * r.Below(4) + r.Between(-10, 40), 99 + 10 * r.Below(4)));
  } else if (kind < 30) {  // a main-menu command, often with its answers
    OpenMainMenu(r, lines);
    lines.push_back(Click(r.Between(90, 230), ItemY(r.Between(1, 27))));
    if (r.Chance(60))
      for (int n = r.Between(1, 3); n > 0; --n) AddAnswer(r, lines);
  } else if (kind < 38) {  // an item of the menu or settings panel that is open, or beside it
    lines.push_back(Click(r.Between(80, 240), r.Chance(85) ? ItemY(r.Between(0, 28)) : r.Between(30, 470)));
  } else if (kind < 46) {  // a name in the file chooser
    lines.push_back(Click(60 + 150 * r.Below(4) + r.Between(-10, 40), 99 + 10 * r.Below(16)));
  } else if (kind < 52) {  // a dialog, the operator editor's fields, a message box
    if (r.Chance(70)) {
      const Point& p = r.Pick(kDialogButtons);
      lines.push_back(Click(p.x, p.y));
    } else {
      lines.push_back(Click(r.Between(85, 565), r.Chance(50) ? 206 : 219));
    }
  } else if (kind < 55) {  // the drawing area
    lines.push_back(Click(r.Between(66, 590), r.Between(26, 452), SomeButton(r)));
  } else if (kind < 58) {
    PickVectors(r, lines);
  } else if (kind < 62) {  // anywhere
    lines.push_back(Click(r.Between(0, 639), r.Between(0, 479), SomeButton(r)));
  } else if (kind < 72) {  // a view key
    lines.push_back(std::string("key ") + r.Pick(kViewKeys));
  } else if (kind < 89) {  // an answer and Enter
    AddAnswer(r, lines);
  } else if (kind < 95) {  // Enter, paging and the other named keys
    lines.push_back(std::string("key ") + (r.Chance(40) ? "{Enter}" : r.Pick(kNamedKeys)));
  } else if (kind < 98) {
    MovePointer(r, lines);
  } else if (kind < 99) {
    lines.push_back("wait " + std::to_string(r.Chance(80) ? r.Between(1, 100) : r.Between(100, 1000)));
  } else {
    lines.push_back("shot shot.png");
  }
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What went wrong in a session: the sanitizer's summary, a time-out or the exit code.
std::string Signature(const Session& s, int limit_seconds) {
  if (s.exit_code == 124 || s.exit_code == 137) return "timed out after " + std::to_string(limit_seconds) + " s";
  size_t at = s.errors.find("SUMMARY: ");
  if (at != std::string::npos) return s.errors.substr(at, s.errors.find('\n', at) - at);
  at = s.errors.find("runtime error");
  if (at != std::string::npos) {
    size_t begin = s.errors.rfind('\n', at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    return s.errors.substr(begin, s.errors.find('\n', at) - begin);
  }
  return "exit code " + std::to_string(s.exit_code);
}

}  // namespace

std::vector<std::string> MakeScript(uint64_t seed, int events) {
  Random r(seed);
  std::vector<std::string> lines;
  while (static_cast<int>(lines.size()) < events) AddAction(r, lines);
  lines.resize(static_cast<size_t>(std::max(events, 0)));
  return lines;
}

Session RunSession(const std::string& binary, const std::string& data_dir, const std::string& dir,
                   const std::vector<std::string>& script, int limit_seconds, bool keep) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(data_dir, dir + "/work", fs::copy_options::recursive);
  {
    std::ofstream out(dir + "/script.txt");
    for (const std::string& line : script) out << line << "\n";
  }
  const std::string command = "cd '" + dir + "' && timeout -k 5 " + std::to_string(limit_seconds) + " '" + binary +
                              "' --headless --workdir work --script script.txt --transcript transcript.txt"
                              " --seed 1 > /dev/null 2> errors.txt";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  Session s;
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  s.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  s.errors = ReadAll(dir + "/errors.txt");
  std::istringstream transcript(ReadAll(dir + "/transcript.txt"));
  for (std::string line; std::getline(transcript, line);)
    if (line != "beep") s.last_text = line;
  const bool reported = s.errors.find("Sanitizer") != std::string::npos ||
                        s.errors.find("runtime error") != std::string::npos;
  s.clean = (s.exit_code == 0 || s.exit_code == 3) && !reported;
  if (!s.clean) s.signature = Signature(s, limit_seconds);
  if (!keep) fs::remove_all(dir);
  return s;
}

std::vector<std::string> ShortestFailingPrefix(const std::string& binary, const std::string& data_dir,
                                               const std::string& dir, const std::vector<std::string>& script,
                                               const std::string& signature, int limit_seconds) {
  size_t passes = 0, fails = script.size();
  while (fails - passes > 1) {
    const size_t middle = passes + (fails - passes) / 2;
    const std::vector<std::string> prefix(script.begin(), script.begin() + static_cast<long>(middle));
    const Session s = RunSession(binary, data_dir, dir, prefix, limit_seconds);
    if (!s.clean && s.signature == signature) fails = middle;
    else passes = middle;
  }
  return {script.begin(), script.begin() + static_cast<long>(fails)};
}

}  // namespace orv::monkey
