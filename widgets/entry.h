// Text entry fields: the in-line field after a prompt in the top bar, and the
// field of the pop-up entry panels. No cursor; Backspace deletes the last character.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "widgets/ui.h"

namespace orv {

extern const std::string_view kTextSet;     // pop-up text entry
extern const std::string_view kRealSet;     // "+-.0123456789"
extern const std::string_view kIntegerSet;  // "+-0123456789"

constexpr int kLineEntryLimit = 72;         // characters the in-line field takes

// What a left click at screen point (x, y) types into an in-line field that
// holds `text`; none when the click ends the entry as any click does.
using ClickTyping = std::function<std::optional<std::string>(int x, int y, const std::string& text)>;

// In-line field at (x, y): starts from the default, keeps case, ends on Enter
// or a click (a right click gives the default) but a left click that
// `click_typing` types. Empty answer → the default.
std::string LineEntry(Ui& ui, std::string_view default_text, int max_length, int x, int y,
                      int text_colour, int erase_colour, const ClickTyping& click_typing = {});

// The field of a pop-up entry panel whose prompt is drawn at (130, 237):
// upper case, only characters of the allowed set, ends on Enter or a right click.
std::string PopupEntryField(Ui& ui, std::string_view prompt, std::string_view allowed, int max_length);

}  // namespace orv
