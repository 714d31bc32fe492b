#include "view/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>
#include <memory>

#include "numeric/texts.h"

namespace relieflab {

namespace {

const QString language_key = QStringLiteral("language");
// The English translation, compiled from the translation file at build time.
const QString english_file = QStringLiteral(":/i18n/relieflab_en.qm");

language current = language::russian;
std::unique_ptr<QTranslator> installed;  // the English translation while it is current
// Qt's own texts in Russian (file dialogs, file errors, standard buttons)
// while Russian is current, from the system's Qt translations.
std::unique_ptr<QTranslator> qt_russian;

// Installs Qt's Russian translation unless it is installed; when the system
// has none, Qt's texts stay English and the window works all the same.
void install_qt_russian() {
    if (qt_russian) return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return;
    qt_russian = std::move(translator);
}

void remove_qt_russian() {
    if (qt_russian) QCoreApplication::removeTranslator(qt_russian.get());
    qt_russian.reset();
}

// The core's texts through the application's translators.
std::string translate_core_text(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

// A value shown in a one-line message: control characters as C escapes.
std::string shown(std::string_view value) {
    static const char hex[] = "0123456789abcdef";
    std::string text = "'";
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') text += "\\n";
        else if (c == '\t') text += "\\t";
        else if (c == '\r') text += "\\r";
        else if (u < 0x20 || u == 0x7f) text += std::string("\\x") + hex[u >> 4] + hex[u & 15];
        else text += c;
    }
    return text + "'";
}

}  // namespace

std::string_view language_code(language lang) { return lang == language::english ? "en" : "ru"; }

std::optional<language> language_of_code(std::string_view code) {
    if (code == "ru") return language::russian;
    if (code == "en") return language::english;
    return std::nullopt;
}

language_option read_language_option(int argc, const char* const* argv) {
    constexpr std::string_view option = "--lang";
    language_option result;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        if (arg == option) {
            if (i + 1 >= argc) return {std::nullopt, "--lang needs a value: en or ru"};
            value = argv[++i];
        } else if (arg.substr(0, option.size() + 1) == "--lang=") {
            value = arg.substr(option.size() + 1);
        } else {
            continue;
        }
        result.chosen = language_of_code(value);
        if (!result.chosen)
            return {std::nullopt, "--lang " + shown(value) + ": not a language of the window (en or ru)"};
    }
    return result;
}

std::optional<language> remembered_language() {
    return language_of_code(QSettings().value(language_key).toString().toStdString());
}

void remember_language(language lang) {
    QSettings().setValue(language_key, QString::fromLatin1(language_code(lang)));
}

language start_language(std::optional<language> from_command_line) {
    if (from_command_line) return *from_command_line;
    return remembered_language().value_or(language::russian);
}

bool use_language(language lang) {
    if (lang == language::russian) install_qt_russian();
    if (lang == current) return true;
    if (lang == language::english) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(english_file) || !QCoreApplication::installTranslator(translator.get()))
            return false;
        remove_qt_russian();
        installed = std::move(translator);
        set_text_translator(&translate_core_text);
    } else {
        set_text_translator(nullptr);
        if (installed) QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    current = lang;
    return true;
}

language current_language() { return current; }

QString text_in(language lang, const char* context, const char* source) {
    if (lang == language::english) {
        QTranslator english;
        if (english.load(english_file)) {
            const QString text = english.translate(context, source);
            if (!text.isEmpty()) return text;
        }
    }
    return QString::fromUtf8(source);
}

}  // namespace relieflab
