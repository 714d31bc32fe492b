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

enum class Language { Russian, English };

// "ru" or "en" as the language; nothing for any other text.
std::optional<Language> LanguageFromCode(const QString& code);
QString LanguageCode(Language language);

// The --lang option among the program's arguments ("--lang en" or
// "--lang=en"; the last one given wins).
struct LanguageOption {
    std::optional<Language> language;  // absent when the option is not given
    std::string error;                 // one line when the option is wrong
};
LanguageOption ParseLanguageOption(int argc, const char* const* argv);

// Shows every text from now on in `language`: English installs the
// compiled translation for the window's texts and for those of the core,
// Russian removes it. False when the translation cannot be loaded (the
// texts stay Russian).
bool ApplyLanguage(Language language);
// The language applied last (Russian before any).
Language CurrentLanguage();

// The language the settings keep for the next start; Russian when they
// keep none or one this program does not know.
Language RememberedLanguage();
void RememberLanguage(Language language);

// The translation of `source` in `context` into `language`, whatever
// language is applied now.
QString TextIn(Language language, const char* context, const char* source);

}  // namespace relieflab
