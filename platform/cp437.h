// Code page 437, the screen's character set, to and from UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// The Unicode character code page 437 shows for a byte (0x00 gives a blank).
char32_t Cp437ToUnicode(uint8_t byte);
// The code page 437 byte for a character; -1 when it has none.
int UnicodeToCp437(char32_t ch);

// Code page 437 text as UTF-8.
std::string Cp437ToUtf8(std::string_view text);
// UTF-8 text as code page 437; characters without a code are dropped.
std::string Utf8ToCp437(std::string_view text);

// Decodes one UTF-8 character at text[pos], advancing pos; U+FFFD when malformed.
char32_t NextUtf8(std::string_view text, size_t& pos);
// Appends ch to out as UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace orv
