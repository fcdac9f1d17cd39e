#include "print/figure.h"

#include <cctype>

namespace orv {

namespace {

bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  name.remove_prefix(name.size() - ending.size());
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
  if (dot == std::string_view::npos || dot < 2) return false;
  return name[dot - 2] == '-' && std::tolower(static_cast<unsigned char>(name[dot - 1])) == 'c';
}

Refusal WriteFigure(const Workspace&, std::string_view, const std::string& host_path, FigureFormat, const FigureOptions&) {
  return Refuse("Cannot write ", host_path, ": figures are not built yet !");
}

}  // namespace orv
