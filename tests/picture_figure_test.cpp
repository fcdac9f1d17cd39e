// `orvanta --figure` through the real program: every sample structure in
// every style as SVG, PDF and PNG; the SVG is well formed XML whose groups
// hold one shape per atom, the cell's twelve edges and one legend entry per
// element; parallel projection puts a cubic F cell's fourteen atoms on nine
// points; an ellipse follows its tensor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

using testing_support::CommandRun;
using testing_support::ReadAll;

const std::string kSource = ORVANTA_SOURCE_DIR;

// An XML element as far as the tests look: its name, attributes, children and text.
struct Element {
  std::string name, text;
  std::map<std::string, std::string> attributes;
  std::vector<std::unique_ptr<Element>> children;
};

// A strict reader of the XML a figure writes (no DTD, no CDATA): false for
// text that is not well formed, with where it failed in *error.
class XmlReader {
 public:
  explicit XmlReader(const std::string& text) : s_(text) {}
  bool Read(Element& root, std::string* error) {
    Skip("<?xml");
    if (!ReadElement(root)) {
      *error = "not well formed near offset " + std::to_string(p_) + ": " + s_.substr(p_, 60);
      return false;
    }
    SkipBlanks();
    return p_ == s_.size() || (*error = "text after the root element", false);
  }

 private:
  void Skip(const std::string& prefix) {
    if (s_.compare(p_, prefix.size(), prefix) == 0) p_ = s_.find("?>", p_) + 2;
  }
  void SkipBlanks() {
    while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
  }
  std::string Name() {
    const std::size_t start = p_;
    while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '-' || s_[p_] == ':' ||
                              s_[p_] == '_'))
      ++p_;
    return s_.substr(start, p_ - start);
  }
  bool ReadElement(Element& e) {
    SkipBlanks();
    if (p_ >= s_.size() || s_[p_] != '<') return false;
    ++p_;
    e.name = Name();
    if (e.name.empty()) return false;
    for (;;) {
      SkipBlanks();
      if (s_.compare(p_, 2, "/>") == 0) return p_ += 2, true;
      if (p_ < s_.size() && s_[p_] == '>') break;
      const std::string key = Name();
      SkipBlanks();
      if (key.empty() || p_ + 1 >= s_.size() || s_[p_] != '=' || s_[p_ + 1] != '"') return false;
      const std::size_t end = s_.find('"', p_ + 2);
      if (end == std::string::npos || e.attributes.count(key)) return false;
      e.attributes[key] = s_.substr(p_ + 2, end - p_ - 2);
      if (e.attributes[key].find('<') != std::string::npos) return false;
      p_ = end + 1;
    }
    ++p_;
    for (;;) {
      const std::size_t lt = s_.find('<', p_);
      if (lt == std::string::npos) return false;
      e.text += s_.substr(p_, lt - p_);
      p_ = lt;
      if (s_.compare(p_, 2, "</") == 0) {
        p_ += 2;
        if (Name() != e.name || p_ >= s_.size() || s_[p_] != '>') return false;
        ++p_;
        return e.text.find('&') == std::string::npos || e.text.find(';') != std::string::npos;
      }
      e.children.push_back(std::make_unique<Element>());
      if (!ReadElement(*e.children.back())) return false;
    }
  }
  const std::string& s_;
  std::size_t p_ = 0;
};

const Element* FindById(const Element& e, const std::string& id) {
  if (auto it = e.attributes.find("id"); it != e.attributes.end() && it->second == id) return &e;
  for (const auto& child : e.children)
    if (const Element* found = FindById(*child, id)) return found;
  return nullptr;
}

std::vector<const Element*> Named(const Element* group, std::set<std::string> names) {
  std::vector<const Element*> out;
  if (group)
    for (const auto& child : group->children)
      if (names.count(child->name)) out.push_back(child.get());
  return out;
}

// An atom's shape: its element (the title's second word) and centre.
struct Shape {
  std::string label, element;
  double x = 0, y = 0, rx = 0, ry = 0, angle = 0;
};

std::vector<Shape> Atoms(const Element& svg) {
  std::vector<Shape> atoms;
  for (const Element* e : Named(FindById(svg, "atoms"), {"circle", "ellipse"})) {
    Shape s;
    const std::vector<const Element*> titles = Named(e, {"title"});
    if (titles.size() == 1) {
      std::istringstream words(titles[0]->text);
      words >> s.label >> s.element;
    }
    if (e->name == "circle") {
      s.x = std::stod(e->attributes.at("cx")), s.y = std::stod(e->attributes.at("cy"));
      s.rx = s.ry = std::stod(e->attributes.at("r"));
    } else {
      std::sscanf(e->attributes.at("transform").c_str(), "translate(%lf %lf) rotate(%lf)", &s.x, &s.y, &s.angle);
      s.rx = std::stod(e->attributes.at("rx")), s.ry = std::stod(e->attributes.at("ry"));
    }
    atoms.push_back(s);
  }
  return atoms;
}

class PictureFigure : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("orvanta-figure-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }
  CommandRun Figure(const std::string& out, const std::string& args) const {
    return testing_support::RunShell("cd '" + root_.string() + "' && '" + ORVANTA_BINARY + "' --figure " + out + " " +
                                     args + " 2>&1");
  }
  // The SVG written, read; fails the test when it is not well formed.
  std::unique_ptr<Element> Svg(const std::string& name) const {
    auto root = std::make_unique<Element>();
    std::string error;
    EXPECT_TRUE(XmlReader(ReadAll(root_ / name)).Read(*root, &error)) << name << ": " << error;
    EXPECT_EQ(root->name, "svg");
    return root;
  }
  fs::path root_;
};

TEST_F(PictureFigure, EverySampleInEveryStyleAndFormat) {
  for (const auto& entry : fs::directory_iterator(kSource + "/data/VECTOR")) {
    if (entry.path().extension() != ".cif") continue;
    const std::string cif = entry.path().string(), name = entry.path().stem().string();
    for (const char* style : {"wire", "balls", "spacefill", "ellipsoids"}) {
      SCOPED_TRACE(name + " " + style);
      const std::string base = name + "-" + style;
      for (const char* ext : {".svg", ".pdf", ".png"}) {
        const CommandRun run = Figure(base + ext, cif + " --style " + style + " --dpi 72");
        ASSERT_EQ(run.exit_code, 0) << run.out;
      }
      EXPECT_EQ(ReadAll(root_ / (base + ".pdf")).substr(0, 5), "%PDF-");
      EXPECT_EQ(ReadAll(root_ / (base + ".png")).substr(1, 3), "PNG");
      const std::unique_ptr<Element> svg = Svg(base + ".svg");
      const std::vector<Shape> atoms = Atoms(*svg);
      ASSERT_FALSE(atoms.empty());
      std::set<std::string> elements;
      for (const Shape& a : atoms) {
        EXPECT_FALSE(a.label.empty() || a.element.empty()) << "an atom without its title";
        elements.insert(a.element);
      }
      EXPECT_EQ(Named(FindById(*svg, "cell"), {"line"}).size(), 12u);
      EXPECT_EQ(Named(FindById(*svg, "cell"), {"text"}).size(), 3u);
      EXPECT_EQ(Named(FindById(*svg, "legend"), {"g"}).size(), elements.size());
      if (std::string(style) != "spacefill") EXPECT_FALSE(Named(FindById(*svg, "bonds"), {"line", "rect"}).empty());
      else EXPECT_EQ(FindById(*svg, "bonds"), nullptr);
    }
  }
}

// Rock salt, Na at the F-centred positions: along [0 0 1] its fourteen
// atoms (corners and face centres) fall on nine points.
TEST_F(PictureFigure, ParallelProjectionPutsAnFCellOnNinePoints) {
  ASSERT_EQ(Figure("nacl.svg", kSource + "/data/VECTOR/rocksalt.cif --view-along 0,0,1").exit_code, 0);
  std::set<std::pair<long, long>> points;
  int sodium = 0;
  for (const Shape& a : Atoms(*Svg("nacl.svg")))
    if (a.element == "Na") ++sodium, points.insert({std::lround(a.x * 100), std::lround(a.y * 100)});
  EXPECT_EQ(sodium, 14);
  EXPECT_EQ(points.size(), 9u);
}

// The fixture's tensor seen along [0 0 1] at 20 points an Å: semi-axes
// 1.5382 √0.043028 and 1.5382 √0.006972 Å, the long one 16.85° from a.
TEST_F(PictureFigure, AnEllipseFollowsItsTensor) {
  const std::string fixture = kSource + "/tests/fixtures/cif/one_ellipsoid.cif";
  ASSERT_EQ(Figure("one.svg", fixture + " --style ellipsoids --view-along 0,0,1 --zoom 1").exit_code, 0);
  const std::vector<Shape> atoms = Atoms(*Svg("one.svg"));
  ASSERT_EQ(atoms.size(), 8u);  // the corners
  for (const Shape& a : atoms) {
    EXPECT_NEAR(a.rx, 1.5382 * std::sqrt(0.043028) * 20, 0.002);
    EXPECT_NEAR(a.ry, 1.5382 * std::sqrt(0.006972) * 20, 0.002);
    EXPECT_NEAR(std::fabs(std::remainder(a.angle, 180)), 16.845, 0.01);
  }
  // Its principal ellipses are drawn with it; balls have none.
  EXPECT_NE(ReadAll(root_ / "one.svg").find("class=\"principal\""), std::string::npos);
  ASSERT_EQ(Figure("one-balls.svg", fixture + " --view-along 0,0,1 --zoom 1").exit_code, 0);
  EXPECT_EQ(ReadAll(root_ / "one-balls.svg").find("class=\"principal\""), std::string::npos);
}

// A stereo figure is two images side by side; a size is kept exactly; a
// picture that is no structure is drawn in the screen's look; a transparent
// background leaves out the paper.
TEST_F(PictureFigure, StereoSizeScreenLookAndBackground) {
  const std::string quartz = kSource + "/data/VECTOR/quartz.cif";
  ASSERT_EQ(Figure("pair.svg", quartz + " --stereo --size 800,300 --background transparent").exit_code, 0);
  const std::unique_ptr<Element> pair = Svg("pair.svg");
  EXPECT_EQ(pair->attributes["width"], "800pt");
  EXPECT_EQ(pair->attributes["height"], "300pt");
  EXPECT_EQ(Named(pair.get(), {"rect"}).size(), 0u);
  ASSERT_NE(FindById(*pair, "atoms-2"), nullptr);
  EXPECT_EQ(Named(FindById(*pair, "atoms"), {"circle"}).size(),
            Named(FindById(*pair, "atoms-2"), {"circle"}).size());
  ASSERT_EQ(Figure("tri.svg", kSource + "/data/VECTOR/triacont.vec").exit_code, 0);
  const std::unique_ptr<Element> tri = Svg("tri.svg");
  EXPECT_EQ(FindById(*tri, "atoms"), nullptr);
  EXPECT_EQ(Named(tri.get(), {"rect"}).size(), 1u);  // the screen's paper
  EXPECT_GT(Named(FindById(*tri, "picture"), {"line", "text"}).size(), 20u);
  ASSERT_EQ(Figure("tri.png", kSource + "/data/VECTOR/triacont.vec --size 300,200").exit_code, 0);
  // A polyhedra file's edges, a pattern's circles.
  ASSERT_EQ(Figure("cube.pdf", kSource + "/data/POLY/cube.phd").exit_code, 0);
  ASSERT_EQ(Figure("pattern.svg", kSource + "/data/DIFF/al_fcc.hkl").exit_code, 0);
  EXPECT_GT(Named(FindById(*Svg("pattern.svg"), "picture"), {"circle"}).size(), 20u);
}

TEST_F(PictureFigure, BadOptionsAreRefusedAndWriteNothing) {
  const std::string quartz = kSource + "/data/VECTOR/quartz.cif";
  const struct {
    std::string args, message;
  } cases[] = {
      {"out.svg " + quartz + " --style sticks", "--style is wire, balls, spacefill or ellipsoids, not \"sticks\""},
      {"out.svg " + quartz + " --size 0,100", "--size needs a width and a height"},
      {"out.svg " + quartz + " --size 100", "--size needs a width and a height"},
      {"out.png " + quartz + " --dpi 0", "--dpi needs a whole number from 1 to 600"},
      {"out.svg " + quartz + " --background black", "--background is white or transparent"},
      {"out.ps " + quartz, "name it .svg, .pdf or .png"},
      {"out.svg " + quartz + " --colour", "--colour is for --export"},
      {"out.png " + quartz + " --dpi 600 --zoom 50", "too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun run = Figure(c.args, "");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
  EXPECT_TRUE(fs::is_empty(root_));
}

}  // namespace
}  // namespace orv
