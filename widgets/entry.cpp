/*
 * Runs two text fields as polling loops: a pass looks at the mouse buttons, takes at most one
 * waiting key byte and redraws the text when a key was read. The in-line loop also offers left
 * clicks to a caller's function, which may add text instead of ending the entry. While typing,
 * length is limited by the field itself; the caller's max_length is applied only on return.
 */
#include "widgets/entry.h"

#include "model/numbers.h"
#include "widgets/draw.h"
#include "widgets/input.h"

namespace orv {

const std::string_view kTextSet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ: .,;_/\\%$\x15&#*~^+-!?=(){}[]";
const std::string_view kRealSet = "+-.0123456789";
const std::string_view kIntegerSet = "+-0123456789";

// A negative max_length means no limit; without that test it would reach resize as a huge size.
static std::string CutTo(std::string text, int max_length) {
  if (max_length >= 0 && static_cast<int>(text.size()) > max_length) text.resize(max_length);
  return text;
}

// A left click that types into the field: what it types is added (as far
// as the field takes it) and the button waited up, so that a held click
// types once. False when the click is not one to type.
static bool TypedByClick(Ui& ui, const ClickTyping& click_typing, std::string& text) {
  int x, y, buttons;
  ui.machine.MousePosition(x, y, buttons);
  std::optional<std::string> typed = click_typing(x, y, text);
  if (!typed) return false;
  // The piece goes in whole or not at all: with 70 characters held, " 12" would make 73, so
  // nothing is added, yet the click still counts as typed.
  if (text.size() + typed->size() <= static_cast<size_t>(kLineEntryLimit)) text += *typed;
  while (MouseButtonState(ui) != 0) {
  }
  return true;
}

std::string LineEntry(Ui& ui, std::string_view default_text, int max_length, int x, int y,
                      int text_colour, int erase_colour, const ClickTyping& click_typing) {
  std::string text(default_text);
  auto show = [&] {
    int width = 8 * static_cast<int>(text.size());
    // Erasing starts behind the current text, so after Backspace it clears the character just
    // removed. With x = 90 and 3 characters it starts at 114.
    FillColour(ui, x + width, y, 223, y + 8, erase_colour);
    ShadowText(ui, x, y, text_colour, text);
  };
  int key = 255;
  Pause(ui);
  int state;
  do {
    state = MouseButtonState(ui);
    if (state == 1 && click_typing && TypedByClick(ui, click_typing, text)) {
      show();
      // continue jumps to the loop's condition, so a state left at 1 would end the entry.
      state = 0;
      continue;
    }
    if (KeyWaiting(ui)) {
      key = ReadKeyByte(ui);
      if (key >= 32 && key <= 175 && static_cast<int>(text.size()) < kLineEntryLimit) text += static_cast<char>(key);
      if (key == kKeyBackspace && !text.empty()) text.pop_back();
      show();
    }
  } while (state == 0 && key != kKeyEnter);
  // A right click drops the edits; the empty answer then returns the default, uncut.
  std::string answer = state == 2 ? std::string() : text;
  return answer.empty() ? std::string(default_text) : CutTo(answer, max_length);
}

std::string PopupEntryField(Ui& ui, std::string_view prompt, std::string_view allowed, int max_length) {
  std::string text;
  int prompt_width = 8 * static_cast<int>(prompt.size());
  // Columns left beside the prompt: 10 characters take 80 pixels, leaving 289 / 8 = 36.125.
  int visible = Nearest((369 - prompt_width) / 8.0);
  int key, state;
  do {
    key = ' ';
    state = MouseButtonState(ui);
    if (KeyWaiting(ui)) {
      key = UpCase(ReadKeyByte(ui));
      bool allowed_key = key != kKeyExtended && allowed.find(static_cast<char>(key)) != std::string_view::npos;
      if (allowed_key && static_cast<int>(text.size()) < visible) text += static_cast<char>(key);
      if (key == kKeyBackspace && !text.empty()) text.pop_back();
      FillColour(ui, 146 + prompt_width, 224, 516, 256, 8);
      HiddenCursor hide(ui);
      ui.g.SetColour(11);
      ui.g.OutTextXY(146 + prompt_width, 237, text);
    }
  } while (state != 2 && key != kKeyEnter);
  // A right click also arrives here, so it returns what was typed so far.
  Pause(ui);
  return CutTo(text, max_length);
}

}  // namespace orv
