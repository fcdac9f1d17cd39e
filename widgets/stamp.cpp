/*
 * Formats a clock reading as a bracketed time and date, padding hour and minute to two digits but
 * leaving day and month bare.
 */
#include "widgets/stamp.h"

#include "model/numbers.h"

namespace orv {

std::string TwoDigits(int n) {
  std::string text = IntToTextBare(n);
  return text.size() == 1 ? "0" + text : text;
}

static std::string CutTo(std::string text, int max_length) {
  if (static_cast<int>(text.size()) > max_length) text.resize(max_length);
  return text;
}

std::string DateTimeStamp(const ClockReading& now, int max_length) {
  std::string text = CutTo("(" + TwoDigits(now.hour) + ":" + TwoDigits(now.minute), max_length);
  // The cut falls wherever the length runs out: at 10, "(09:05/4.3.1995)" becomes "(09:05/4.3",
  // without its closing bracket.
  return CutTo(text + "/" + IntToTextBare(now.day) + "." + IntToTextBare(now.month) + "." +
                   IntToTextBare(now.year) + ")",
               max_length);
}

std::string DateTimeStamp(Machine& machine, int max_length) {
  return DateTimeStamp(machine.Clock(), max_length);
}

}  // namespace orv
