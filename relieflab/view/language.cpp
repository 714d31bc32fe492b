#include "view/language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>
#include <memory>
#include <string_view>

#include "numeric/texts.h"

namespace relieflab {

namespace {

constexpr const char* translation_file = ":/i18n/relieflab_en.qm";
const QString language_key = QStringLiteral("language");

language applied = language::russian;
std::unique_ptr<QTranslator> installed;  // the English translation while it is applied

// The core's texts through the same translation as the window's.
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

std::optional<language> language_from_code(const QString& code) {
    if (code == QLatin1String("ru")) return language::russian;
    if (code == QLatin1String("en")) return language::english;
    return std::nullopt;
}

QString language_code(language language) {
    return language == language::english ? QStringLiteral("en") : QStringLiteral("ru");
}

language_option parse_language_option(int argc, const char* const* argv) {
    language_option option;
    constexpr std::string_view name = "--lang";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        if (arg == name) {
            if (i + 1 >= argc) return {std::nullopt, "--lang needs a value: en or ru"};
            value = argv[++i];
        } else if (arg.substr(0, name.size() + 1) == "--lang=") {
            value = arg.substr(name.size() + 1);
        } else {
            continue;
        }
        const auto language = language_from_code(QString::fromUtf8(value.data(), qsizetype(value.size())));
        if (!language)
            return {std::nullopt, "--lang " + shown(value) + ": not a language of the window (en or ru)"};
        option.chosen = language;
    }
    return option;
}

bool apply_language(language language) {
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    set_text_translator(nullptr);
    applied = language::russian;
    if (language == language::russian) return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromLatin1(translation_file))) return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    set_text_translator(&translate_core_text);
    applied = language;
    return true;
}

language current_language() { return applied; }

language remembered_language() {
    return language_from_code(QSettings().value(language_key).toString()).value_or(language::russian);
}

void remember_language(language language) { QSettings().setValue(language_key, language_code(language)); }

QString text_in(language language, const char* context, const char* source) {
    if (language == language::english) {
        QTranslator english;
        if (english.load(QString::fromLatin1(translation_file))) {
            const QString text = english.translate(context, source);
            if (!text.isEmpty()) return text;
        }
    }
    return QString::fromUtf8(source);
}

}  // namespace relieflab
