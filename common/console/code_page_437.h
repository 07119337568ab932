// The characters of the text screen: code page 437 codes and their Unicode glyphs, with the
// UTF-8 spelling used by the terminal and the screen file.
#pragma once

#include <string>
#include <string_view>

namespace sideline {

inline constexpr char32_t BadGlyph = 0xFFFFFFFF;

// The glyph that code shows (code 0 shows a blank).
char32_t unicodeOf(unsigned char code);
// The code that shows glyph, or -1 when code page 437 has no such glyph.
int codeOf(char32_t glyph);

void appendUtf8(std::string& out, char32_t glyph);
// The glyph of the UTF-8 sequence at text[i], i moved past it; BadGlyph for a broken one.
char32_t nextUtf8(std::string_view text, std::size_t& i);

}  // namespace sideline
