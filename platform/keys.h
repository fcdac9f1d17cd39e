// The key codes the program reads from Machine::ReadKey. A plain key is its
// code page 437 byte; an extended key (arrows, Home, End, the function keys,
// ...) arrives as kKeyExtended followed by its scan code.
#pragma once
#include <cstdint>

namespace orv {

// Bytes of plain keys that type no text.
constexpr uint8_t kKeyExtended = 0;  // an extended key's scan code follows
constexpr uint8_t kKeyBackspace = 8;
constexpr uint8_t kKeyTab = 9;
constexpr uint8_t kKeyEnter = 13;
constexpr uint8_t kKeyEscape = 27;

// Scan codes of extended keys.
constexpr uint8_t kScanF1 = 59;  // F1 to F10 follow one another: F10 is kScanF1 + 9
constexpr uint8_t kScanF10 = kScanF1 + 9;
constexpr uint8_t kScanF11 = 133;  // F11 and F12 came later and lie apart
constexpr uint8_t kScanF12 = 134;
// Print Screen never reached a program as a key (the machine printed the
// screen itself); it takes a code no other key gives and no entry types.
constexpr uint8_t kScanPrintScreen = 183;
constexpr uint8_t kScanHome = 71;
constexpr uint8_t kScanUp = 72;
constexpr uint8_t kScanPageUp = 73;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanEnd = 79;
constexpr uint8_t kScanDown = 80;
constexpr uint8_t kScanPageDown = 81;
constexpr uint8_t kScanInsert = 82;
constexpr uint8_t kScanDelete = 83;

}  // namespace orv
