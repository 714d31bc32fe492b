#pragma once
// Display texts of the numeric core in the window's language.
//
// Every text the core shows is written in the code in Russian, the
// program's own language, and marked with LAB_TR_NOOP(context, text) so
// that the translation tools find it; where the text is handed out it goes
// through translated(), which asks the translator the window installed.
// With none installed (the command-line runner, the core's tests, the
// window in Russian) every text is its source, byte for byte, so the
// runner's output never depends on the window's language.
//
// A template the core fills in (a %1, %2, ... in the text,
// resources/text_template.h) is translated before it is filled: a
// translation keeps the source's placeholders.

#include <string>

// Marks a source text for the translation tools; expands to the text itself
// (for tables whose entries are translated where they are looked up).
#define LAB_TR_NOOP(context, text) text
// Marks a source text and gives it translated, as a std::string.
#define LAB_TR(context, text) ::contourlab::translated(context, text)

namespace contourlab {

// Returns the text of `source` (UTF-8) in the window's language; `context`
// groups the texts as the translation file does.
using text_translator = std::string (*)(const char* context, const char* source);

// Installs `translator` for every later call of translated(); nullptr
// removes it. Returns the one installed before.
text_translator set_text_translator(text_translator translator);

// `source` as the installed translator gives it, or `source` itself.
std::string translated(const char* context, const char* source);

}  // namespace contourlab
