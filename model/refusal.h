// What a command's core returns when it may refuse: nothing (it did what was
// asked) or the text of the message box that says why not, with nothing
// changed. A long command the user stopped returns Refusal::Stopped(). Refuse
// builds a refusal's text from its parts, texts and whole numbers alike.
#pragma once
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace orv {

class [[nodiscard]] Refusal {
 public:
  Refusal() = default;  // none: the command did what was asked
  explicit Refusal(std::string message) : message_(std::move(message)) {}  // none when empty
  static Refusal Stopped() {
    Refusal r("stopped");
    r.stopped_ = true;
    return r;
  }

  explicit operator bool() const { return !message_.empty(); }  // refused (or stopped)
  bool ok() const { return message_.empty(); }
  bool stopped() const { return stopped_; }
  const std::string& message() const { return message_; }  // "" when none

 private:
  std::string message_;
  bool stopped_ = false;
};

namespace refusal_detail {
inline void Append(std::string& out, std::string_view text) { out += text; }
inline void Append(std::string& out, char c) { out += c; }
template <std::integral Number>
  requires(!std::same_as<Number, char> && !std::same_as<Number, bool>)
void Append(std::string& out, Number n) {
  out += std::to_string(n);
}
// A real number has more than one way to be written: compose it as a text.
template <std::floating_point Number>
void Append(std::string& out, Number x) = delete;
}  // namespace refusal_detail

// The refusal whose text is the parts one after the other; a whole number is
// written in decimal with its sign, as std::to_string writes it.
template <typename... Parts>
Refusal Refuse(const Parts&... parts) {
  std::string message;
  (refusal_detail::Append(message, parts), ...);
  return Refusal(std::move(message));
}

}  // namespace orv
