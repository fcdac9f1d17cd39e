// Mouse and keyboard as the program's waits use them, the beep and the pause.
#pragma once
#include <functional>

#include "platform/keys.h"
#include "widgets/ui.h"

namespace orv {

constexpr int kNoKey = 200;  // the key value that stands for "no key"

struct InputEvent {
  int x = 0, y = 0;   // pointer position in screen pixels when the wait ended
  int buttons = 0;    // 1 left, 2 right, 4 middle; Enter reports 2
  int key = kNoKey;   // upper-cased key byte, or kNoKey
};

void StartMouse(Ui& ui);                       // the arrow cursor, whole-screen range
void ConfineMouse(Ui& ui, int x_min, int x_max, int y_min, int y_max);
void FreeMouse(Ui& ui);                        // the whole screen again
int MouseButtonState(Ui& ui);                  // buttons down now
// From now on every look at the buttons that finds the pointer moved tells
// `moved` its screen position; an empty function stops the watch.
void WatchPointer(Ui& ui, std::function<void(int x, int y)> moved);
bool KeyWaiting(Ui& ui);                       // a key can be read without waiting
int ReadKeyByte(Ui& ui);                       // one byte; extended keys give 0, then the scan code
int UpCase(int key);                           // a–z to A–Z; other bytes unchanged
InputEvent WaitCommand(Ui& ui);                // a key or a pressed button (the main loop)
InputEvent WaitClick(Ui& ui);                  // a pressed button or Enter (menus and dialogs); F12 saves the screen
void Beep(Ui& ui);                             // 5000 Hz for 10 ms
void Pause(Ui& ui);                            // 200 ms

}  // namespace orv
