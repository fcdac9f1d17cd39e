// The sample pictures shipped in data/VECTOR and data/POLY (written by
// tools/gen_samples.py). Each file is read here with plain streams, apart from
// the program's own readers, so a broken sample shows up even when a reader
// happens to forgive it. The files come from the source tree itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace orv {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(ORVANTA_SOURCE_DIR) / "data";

// The worked example of the polyhedra format, kept word for word: its base
// runs the other way round from its sides.
const std::set<std::string> kKeptAsWritten = {"pyramid.phd"};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The files with this extension in data/<folder>, sorted by name.
std::vector<fs::path> SampleFiles(const char* folder, const char* extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kData / folder))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

bool ToInt(const std::string& token, int& value) {
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool ToReal(const std::string& token, double& value) {
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool IsColour(const std::string& token) {
  int colour = -1;
  return ToInt(token, colour) && colour >= 0 && colour <= 15;
}

// ---------------------------------------------------------------------------
// Vector files

// The headers in the order the program writes them.
std::vector<std::string> ExpectedHeaders(int dimension) {
  std::vector<std::string> h = {"[dimension]", "[lattice parameters]"};
  if (dimension > 3) {
    h.insert(h.end(), {"[internal(1)/external(2) space]", "[operatorfile]",
                       "[lattice matrix number in \"qmatrix.dat\"]"});
  } else {
    h.push_back("[spacegroup number]");
  }
  h.insert(h.end(), {"[transformation matrix number in \"qmatrix.dat\"]",
                     "[direct(1)/reciprocal(2) lattice]", "[number of vectors]",
                     "[number of connections]", "[vectors]", "[connections]"});
  return h;
}

// Checks a single-number section value; "" or what is wrong.
std::string CheckCount(const std::vector<std::string>& values, int& number) {
  if (values.size() != 1 || !ToInt(values[0], number)) return "not one integer";
  return "";
}

// The first fault of a vector file, or "" when it has none.
std::string CheckVectorFile(const std::string& text) {
  if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") return "last line not ended by CR LF";
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t lf = text.find('\n', start);
    if (lf == 0 || text[lf - 1] != '\r') return "a line not ended by CR LF";
    lines.push_back(text.substr(start, lf - 1 - start));
    start = lf + 1;
  }
  // Sections: header text -> its value lines.
  std::vector<std::string> headers;
  std::map<std::string, std::vector<std::string>> values;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '[') {
      headers.push_back(line);
      values[line];
    } else if (headers.empty()) {
      return "text before the first section";
    } else {
      values[headers.back()].push_back(line);
    }
  }
  int dimension = 0;
  if (CheckCount(values["[dimension]"], dimension) != "" || dimension < 3 || dimension > 6)
    return "bad [dimension]";
  if (headers != ExpectedHeaders(dimension)) return "headers missing, extra or out of order";

  const auto& lattice = values["[lattice parameters]"];
  const size_t parameters = dimension > 3 ? 2 : 6;
  double real = 0;
  if (lattice.size() != 1 || Tokens(lattice[0]).size() != parameters) return "bad [lattice parameters]";
  for (const std::string& t : Tokens(lattice[0]))
    if (!ToReal(t, real) || real <= 0) return "bad lattice parameter " + t;
  // a crystal's six end without a blank, a quasicrystal's two each carry one
  if ((lattice[0].back() == ' ') != (dimension > 3)) return "lattice line ends wrongly";

  int number = 0;
  for (const std::string& h : headers) {
    if (h == "[vectors]" || h == "[connections]" || h == "[lattice parameters]") continue;
    if (h == "[operatorfile]") {
      if (values[h].size() != 1 || values[h][0].empty()) return "bad [operatorfile]";
    } else if (CheckCount(values[h], number) != "") {
      return "bad value of " + h;
    }
  }
  for (const char* choice : {"[internal(1)/external(2) space]", "[direct(1)/reciprocal(2) lattice]"})
    if (values.count(choice) && values[choice][0] != "1" && values[choice][0] != "2")
      return std::string("neither 1 nor 2 in ") + choice;

  int vector_count = 0, connection_count = 0;
  CheckCount(values["[number of vectors]"], vector_count);
  CheckCount(values["[number of connections]"], connection_count);
  const auto& vectors = values["[vectors]"];
  const auto& connections = values["[connections]"];
  if (static_cast<int>(vectors.size()) != vector_count) return "[number of vectors] differs from the lines";
  if (static_cast<int>(connections.size()) != connection_count)
    return "[number of connections] differs from the lines";
  for (const std::string& line : vectors) {
    const auto t = Tokens(line);
    if (static_cast<int>(t.size()) != dimension + 1 || !IsColour(t.back())) return "bad vector line " + line;
    for (int k = 0; k < dimension; ++k)
      if (!ToReal(t[k], real)) return "bad vector line " + line;
  }
  std::set<std::pair<int, int>> seen;
  for (const std::string& line : connections) {
    const auto t = Tokens(line);
    int a = 0, b = 0;
    if (t.size() != 3 || !ToInt(t[0], a) || !ToInt(t[1], b) || !IsColour(t[2]))
      return "bad connection line " + line;
    if (a < 1 || b < 1 || a > vector_count || b > vector_count) return "connection to no vector: " + line;
    if (a == b || !seen.insert({std::min(a, b), std::max(a, b)}).second) return "needless connection " + line;
  }
  return "";
}

// ---------------------------------------------------------------------------
// Polyhedra files

struct Point { double x, y, z; };

// The first fault of a polyhedra file, or "" when it has none: a closed
// surface of V vertices and F faces with V − E + F = 2, E its distinct edges.
// With outward set, the corners of every face also turn counter-clockwise
// seen from outside.
std::string CheckPolyhedron(const std::string& text, bool outward) {
  std::istringstream in(text);
  std::string title;
  if (!std::getline(in, title) || title.empty() || title == "\r") return "no title";
  std::vector<std::string> t;
  for (std::string s; in >> s;) t.push_back(s);
  size_t next = 0;
  auto integer = [&](int& v) { return next < t.size() && ToInt(t[next++], v); };
  auto real = [&](double& v) { return next < t.size() && ToReal(t[next++], v); };

  int v_count = 0, f_count = 0;
  if (!integer(v_count) || !integer(f_count) || v_count < 4 || f_count < 4) return "bad counts";
  std::vector<Point> vertices(v_count);
  for (Point& p : vertices)
    if (!real(p.x) || !real(p.y) || !real(p.z)) return "bad vertex record";
  std::vector<std::vector<int>> faces(f_count);
  for (auto& face : faces) {
    int n = 0;
    if (!integer(n) || n < 3 || n > 100) return "bad corner count";
    face.resize(n);
    for (int& c : face)
      if (!integer(c) || c < 1 || c > v_count) return "corner outside 1 to V";
    if (std::set<int>(face.begin(), face.end()).size() != face.size()) return "a corner twice in one face";
  }
  if (next != t.size()) return "more records than V and F say";

  std::map<std::pair<int, int>, int> edges;  // undirected edge -> faces holding it
  std::set<std::pair<int, int>> directed;
  std::set<int> used;
  for (const auto& face : faces)
    for (size_t i = 0; i < face.size(); ++i) {
      const int a = face[i], b = face[(i + 1) % face.size()];
      ++edges[{std::min(a, b), std::max(a, b)}];
      if (!directed.insert({a, b}).second && outward) return "faces not consistently oriented";
      used.insert(a);
    }
  if (static_cast<int>(used.size()) != v_count) return "a vertex on no face";
  for (const auto& [edge, count] : edges)
    if (count != 2) return "an edge not shared by exactly two faces";
  if (v_count - static_cast<int>(edges.size()) + f_count != 2) return "V - E + F is not 2";
  if (!outward) return "";

  Point centre{0, 0, 0};
  for (const Point& p : vertices) centre = {centre.x + p.x, centre.y + p.y, centre.z + p.z};
  centre = {centre.x / v_count, centre.y / v_count, centre.z / v_count};
  for (const auto& face : faces) {
    Point normal{0, 0, 0};  // Newell's sum: points along the right-hand normal
    for (size_t i = 0; i < face.size(); ++i) {
      const Point& p = vertices[face[i] - 1];
      const Point& q = vertices[face[(i + 1) % face.size()] - 1];
      normal = {normal.x + (p.y - q.y) * (p.z + q.z), normal.y + (p.z - q.z) * (p.x + q.x),
                normal.z + (p.x - q.x) * (p.y + q.y)};
    }
    const Point& p = vertices[face[0] - 1];
    if (normal.x * (p.x - centre.x) + normal.y * (p.y - centre.y) + normal.z * (p.z - centre.z) <= 0)
      return "a face turning inwards";
  }
  return "";
}

// ---------------------------------------------------------------------------

TEST(Samples, TheSamplesOfTheDemoFolderAreThere) {
  for (const char* name : {"VECTOR/cubic_f.vec", "VECTOR/hex_cell.vec", "VECTOR/ico_12.vec",
                           "VECTOR/triacont.vec", "VECTOR/decagon.vec", "POLY/pyramid.phd",
                           "POLY/tetra.phd", "POLY/cube.phd", "POLY/octa.phd", "POLY/dodeca.phd",
                           "POLY/icosa.phd", "POLY/triacont.phd"})
    EXPECT_TRUE(fs::is_regular_file(kData / name)) << name;
}

TEST(Samples, EveryVectorFileParses) {
  for (const fs::path& file : SampleFiles("VECTOR", ".vec"))
    EXPECT_EQ(CheckVectorFile(ReadAll(file)), "") << file.filename();
}

TEST(Samples, EveryPolyhedronIsAClosedOutwardSurface) {
  for (const fs::path& file : SampleFiles("POLY", ".phd")) {
    const bool outward = !kKeptAsWritten.count(file.filename().string());
    EXPECT_EQ(CheckPolyhedron(ReadAll(file), outward), "") << file.filename();
  }
}

// The checks above must see a broken file: each fixture breaks one rule.
TEST(Samples, TheChecksRejectBrokenFiles) {
  const std::string crystal =
      "[dimension]\r\n3\r\n[lattice parameters]\r\n4.0500 4.0500 4.0500 90.0000 90.0000 90.0000\r\n"
      "[spacegroup number]\r\n225\r\n[transformation matrix number in \"qmatrix.dat\"]\r\n0\r\n"
      "[direct(1)/reciprocal(2) lattice]\r\n1\r\n[number of vectors]\r\n3\r\n"
      "[number of connections]\r\n2\r\n[vectors]\r\n1.00 0.00 0.00 15\r\n0.00 1.00 0.00 15\r\n"
      "0.50 0.50 0.50 14\r\n[connections]\r\n2 3 4\r\n1 3 4\r\n";
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = crystal;
    return text.replace(text.find(from), from.size(), to);
  };
  EXPECT_EQ(CheckVectorFile(crystal), "");
  const std::string broken_vectors[] = {
      replaced("2 3 4\r\n", "2 3 4\n"),                              // LF alone
      replaced("[number of vectors]\r\n3", "[number of vectors]\r\n4"),
      replaced("[number of connections]\r\n2", "[number of connections]\r\n1"),
      replaced("1 3 4", "1 4 4"),                                    // no vector 4
      replaced("0.50 0.50 0.50 14", "0.50 0.50 14"),                 // a component short
      replaced("[spacegroup number]\r\n225\r\n", ""),
      replaced("90.0000 90.0000 90.0000", "90.0000 90.0000"),
  };
  for (const std::string& text : broken_vectors) EXPECT_NE(CheckVectorFile(text), "") << text;

  const std::string pyramid =
      "square pyramid\n5 5\n1 1 0\n-1 1 0\n-1 -1 0\n1 -1 0\n0 0 1.5\n"
      "4 4 3 2 1\n3 1 2 5\n3 2 3 5\n3 3 4 5\n3 4 1 5\n";
  EXPECT_EQ(CheckPolyhedron(pyramid, true), "");
  // each fixture: up to two replacements in the pyramid above
  const std::vector<std::pair<std::string, std::string>> broken_faces[] = {
      {{"5 5\n", "5 4\n"}, {"4 4 3 2 1\n", ""}},  // no base: an open surface
      {{"3 4 1 5\n", ""}},                          // F says 5, four faces follow
      {{"5 5\n", "5 4\n"}},                        // one face record left over
      {{"3 4 1 5", "3 4 1 6"}},                      // no vertex 6
      {{"3 3 4 5", "3 3 3 5"}},                      // a corner twice
      {{"3 3 4 5", "3 4 3 5"}},                      // one side turned round
      {{"4 4 3 2 1", "4 1 2 3 4"}},                  // the base looking inwards
      {{"4 4 3 2 1\n3 1 2 5\n3 2 3 5\n3 3 4 5\n3 4 1 5",  // every face looking inwards
        "4 1 2 3 4\n3 5 2 1\n3 5 3 2\n3 5 4 3\n3 5 1 4"}},
  };
  for (const auto& changes : broken_faces) {
    std::string text = pyramid;
    for (const auto& [from, to] : changes) text.replace(text.find(from), from.size(), to);
    EXPECT_NE(CheckPolyhedron(text, true), "") << text;
  }
}

}  // namespace
}  // namespace orv
