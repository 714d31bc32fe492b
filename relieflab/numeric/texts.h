#pragma once
// The texts the core hands to a user (function and method names, step
// notes, notices and refusals) are written in Russian. A window that shows
// another language installs a translator; without one every text comes
// back exactly as written, so the runners never change what they print.
//
// Two forms, both known to lupdate:
//   RELIEFLAB_TR_NOOP(context, text)  marks a constant that is kept as
//                                     data and translated where it is shown
//                                     (translated_text with the same context);
//   core_text(context, text)           translates a text now, for instance a
//                                     template before its %1, %2 are filled.

#include <initializer_list>
#include <string>
#include <string_view>

#define RELIEFLAB_TR_NOOP(context, text) text

namespace relieflab {

// Translation contexts of the core's texts.
inline constexpr const char* names_context = "relieflab::Names";
inline constexpr const char* messages_context = "relieflab::Messages";

// Returns the translation of `text` (UTF-8) in `context`; a text it does
// not know comes back as it was given.
using text_translator = std::string (*)(const char* context, const char* text);

// Installs the translator every text goes through (nullptr: none, the
// texts as written). The language of the whole program, not of a session.
void set_text_translator(text_translator translator);

// `text` in the installed language.
std::string core_text(const char* context, const char* text);
// The same for a constant kept as a view (a name or a note; empty stays
// empty).
std::string translated_text(const char* context, std::string_view text);

// `pattern` with %1, %2, ... replaced by the arguments in order; a %n with
// no argument stays as it is.
std::string fill_text(std::string pattern, std::initializer_list<std::string_view> arguments);

}  // namespace relieflab
