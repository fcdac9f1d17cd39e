// The date-and-time stamp of the printed page: "(09:05/4.3.1995)".
#pragma once
#include <string>

#include "platform/machine.h"

namespace orv {

std::string TwoDigits(int n);                                      // "7" → "07", "12" → "12"
std::string DateTimeStamp(const ClockReading& now, int max_length);  // cut to max_length
std::string DateTimeStamp(Machine& machine, int max_length);       // from the clock, time read before date

}  // namespace orv
