#pragma once
// The conversions of GEDCOM texts that need the Unicode library. They are built into a module
// of their own, so that the program loads the library only when an import's texts need it; the
// module comes from these sources and this compiler, so the table may pass C++ strings.
#include <string>
#include <string_view>

namespace kr {

struct UnicodeFunctions {
  // bytes in the character set the library knows by set_name ("windows-1252") as UTF-8.
  std::string (*to_utf8)(std::string_view bytes, const char* set_name);
  // UTF-8 composed (NFC), as code points; an ill-formed byte is U+FFFD.
  std::u32string (*composed)(std::string_view utf8);
  // cp in Latin letters ("Any-Latin; Latin-ASCII"): Ł as L, Œ as OE, Cyrillic and Greek spelt
  // out; cp itself when it has none.
  std::u32string (*latin_spelling)(char32_t cp);
  // cp as ASCII if it is a Latin letter ("Latin-ASCII"): Ó as O, Ł as L, ß as ss; cp itself
  // otherwise, Cyrillic and Han included.
  std::u32string (*latin_ascii)(char32_t cp);
};

}  // namespace kr

// The module's one entry, looked up by this name.
extern "C" const kr::UnicodeFunctions* kr_unicode_functions();
