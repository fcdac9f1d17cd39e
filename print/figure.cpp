/*
 * Turns a file name into a figure format and a colour choice, and writes the workspace's page in
 * that format. WriteFigure has one of four writers build the whole output in memory and touches
 * the host file only once that is complete, so a stopped or refused drawing leaves it alone. The
 * remaining functions turn font names, numbers, dash patterns and palette indices into the forms
 * figure_canvas.h declares.
 */
#include "print/figure.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <charconv>

#include "platform/graphics.h"
#include "print/figure_canvas.h"
#include "print/page_text.h"
#include "print/postscript.h"

namespace orv {

namespace {

bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  name.remove_prefix(name.size() - ending.size());
  // Only the name is folded to lower case, so ending must be given in lower case.
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) != ending[i]) return false;
  return true;
}

}  // namespace

FigureFormat FigureFormatOf(std::string_view name) {
  if (EndsWithNoCase(name, ".svg")) return FigureFormat::kSvg;
  if (EndsWithNoCase(name, ".pdf")) return FigureFormat::kPdf;
  if (EndsWithNoCase(name, ".png")) return FigureFormat::kPng;
  return FigureFormat::kPostScript;
}

bool ColourFigureName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // Two characters must precede the dot, or dot - 2 would wrap below zero.
  if (dot == std::string_view::npos || dot < 2) return false;
  return name[dot - 2] == '-' && std::tolower(static_cast<unsigned char>(name[dot - 1])) == 'c';
}

FontFace FaceOf(std::string_view postscript_name) {
  const std::size_t dash = postscript_name.find('-');
  const std::string_view style = dash == std::string_view::npos ? "" : postscript_name.substr(dash + 1);
  // Without a dash, find gives npos, so substr takes the whole name as the family and both styles
  // stay false.
  return {std::string(postscript_name.substr(0, dash)), style.find("Bold") != std::string_view::npos,
          style.find("Italic") != std::string_view::npos || style.find("Oblique") != std::string_view::npos};
}

void AppendFigureNumber(std::string& out, Real v) {
  if (!std::isfinite(v)) v = 0;
  char digits[40];
  char* end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 3).ptr;
  while (end[-1] == '0') --end;
  // The point ends the zero stripping, so 100.000 becomes "100." and then "100", keeping its own
  // zeros. -0.0004 comes out as "-0", which is replaced below.
  if (end[-1] == '.') --end;
  const std::string_view number(digits, size_t(end - digits));
  out += number == "-0" ? "0" : number;
}

std::vector<double> DashLengths(std::string_view pattern) {
  std::vector<double> lengths;
  const char* p = pattern.data();
  const char* end = p + pattern.size();
  while (p < end) {
    while (p < end && *p == ' ') ++p;
    double v = 0;
    const std::from_chars_result r = std::from_chars(p, end, v);
    // Text that is no number ends the list, keeping the lengths read so far; an empty pattern
    // gives none.
    if (r.ec != std::errc() || r.ptr == p) break;
    lengths.push_back(v);
    p = r.ptr;
  }
  return lengths;
}

Rgb FigureCanvas::ColourOf(int palette_index) {
  // The mask keeps the index within 0 to 15: 17 reads entry 1.
  const uint32_t rgb = kVgaPalette[palette_index & 15];
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

Refusal WriteFigure(const Workspace& ws, std::string_view stamp, const std::string& host_path, FigureFormat format,
                    const FigureOptions& options, Progress& progress) {
  std::optional<std::string> bytes;
  if (format == FigureFormat::kSvg) {
    bytes = SvgFigureText(ws, stamp, options, progress);
  } else if (format == FigureFormat::kPdf) {
    bytes = PdfFigureBytes(ws, stamp, options, CairoTextWidth, progress);
  } else if (format == FigureFormat::kPng) {
    // The cairo writer fills an existing string and reports a stop as a refusal, not as an empty
    // optional.
    bytes.emplace();
    if (Refusal refused = CairoFigureBytes(ws, stamp, format, options, *bytes, progress)) return refused;
  } else {
    bytes = PageText(ws, stamp, progress);  // the designed page, whatever the options
  }
  if (!bytes) return Refusal::Stopped();  // the file as it was
  if (!WriteWholeFile(host_path, *bytes)) return Refuse("Cannot write ", host_path, " !");
  return {};
}

}  // namespace orv
