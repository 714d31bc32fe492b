#pragma once
// The language of the window. Russian is the language the texts are written
// in: it needs no translation and is what the window shows unless English
// is asked for, on the command line (--lang, for one start) or through the
// menu (remembered in the settings and taken at the next start). English
// comes from the translation compiled into the program.

#include <QString>
#include <optional>
#include <string>

namespace relieflab {

enum class language { russian, english };

// "ru" or "en" as the language; nothing for any other text.
std::optional<language> language_from_code(const QString& code);
QString language_code(language language);

// The --lang option among the program's arguments ("--lang en" or
// "--lang=en"; the last one given wins).
struct language_option {
    std::optional<language> chosen;  // absent when the option is not given
    std::string error;               // one line when the option is wrong
};
language_option parse_language_option(int argc, const char* const* argv);

// Shows every text from now on in `language`: English installs the
// compiled translation for the window's texts and for those of the core,
// Russian removes it. False when the translation cannot be loaded (the
// texts stay Russian).
bool apply_language(language language);
// The language applied last (Russian before any).
language current_language();

// The language the settings keep for the next start; Russian when they
// keep none or one this program does not know.
language remembered_language();
void remember_language(language language);

// The translation of `source` in `context` into `language`, whatever
// language is applied now.
QString text_in(language language, const char* context, const char* source);

}  // namespace relieflab
