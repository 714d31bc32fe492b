#pragma once
// The language of the window. Russian is the program's own: its texts are
// the source texts in the code, shown as they stand when no translator is
// installed. English comes from the translation compiled into the program
// (the window's texts through QCoreApplication::translate, the core's
// through the translator hook of numeric/texts.h).
//
// The language is chosen at start: --lang on the command line for that
// start only, otherwise the one the language menu remembered (QSettings),
// otherwise Russian, whatever the system's locale. A choice in the menu
// takes effect at the next start.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace relieflab {

enum class language { russian, english };

// "ru" or "en".
std::string_view language_code(language lang);
// The language of a code, or nothing for any other text.
std::optional<language> language_of_code(std::string_view code);

// What --lang says on a command line ("--lang en" or "--lang=en"): the
// language it names, or the one-line error message (without the program's
// name) for a missing or unknown value. `chosen` stays empty when there is
// no --lang; the last one counts.
struct language_option {
    std::optional<language> chosen;
    std::string error;
};
language_option read_language_option(int argc, const char* const* argv);

// The language the menu remembered for the next start, or nothing.
std::optional<language> remembered_language();
void remember_language(language lang);

// The language to start in: the command line's, else the remembered one,
// else Russian.
language start_language(std::optional<language> from_command_line);

// Makes `lang` the language of every text shown from now on: for English
// installs the compiled translation and the core's translator, for Russian
// removes them and installs Qt's own Russian texts (qtbase_ru from the
// system's Qt translations; without them Qt's texts stay English). Returns
// false when the English translation cannot be loaded (the window then
// stays Russian).
bool use_language(language lang);
// The language use_language() last made current (Russian at start).
language current_language();

// `source` of `context` in `lang`, whichever language is current: for the
// notice about a choice that applies at the next start.
QString text_in(language lang, const char* context, const char* source);

}  // namespace relieflab
