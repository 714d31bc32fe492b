#include "view/language.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTranslator>
#include <memory>
#include <string_view>

#include "numeric/texts.h"

namespace relieflab {

namespace {

constexpr const char* kTranslationFile = ":/i18n/relieflab_en.qm";
const QString kLanguageKey = QStringLiteral("language");

Language applied = Language::Russian;
std::unique_ptr<QTranslator> installed;  // the English translation while it is applied

// The core's texts through the same translation as the window's.
std::string TranslateCoreText(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

// A value shown in a one-line message: control characters as C escapes.
std::string Shown(std::string_view value) {
    static const char kHex[] = "0123456789abcdef";
    std::string text = "'";
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') text += "\\n";
        else if (c == '\t') text += "\\t";
        else if (c == '\r') text += "\\r";
        else if (u < 0x20 || u == 0x7f) text += std::string("\\x") + kHex[u >> 4] + kHex[u & 15];
        else text += c;
    }
    return text + "'";
}

}  // namespace

std::optional<Language> LanguageFromCode(const QString& code) {
    if (code == QLatin1String("ru")) return Language::Russian;
    if (code == QLatin1String("en")) return Language::English;
    return std::nullopt;
}

QString LanguageCode(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
}

LanguageOption ParseLanguageOption(int argc, const char* const* argv) {
    LanguageOption option;
    constexpr std::string_view kName = "--lang";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view value;
        if (arg == kName) {
            if (i + 1 >= argc) return {std::nullopt, "--lang needs a value: en or ru"};
            value = argv[++i];
        } else if (arg.substr(0, kName.size() + 1) == "--lang=") {
            value = arg.substr(kName.size() + 1);
        } else {
            continue;
        }
        const auto language = LanguageFromCode(QString::fromUtf8(value.data(), qsizetype(value.size())));
        if (!language)
            return {std::nullopt, "--lang " + Shown(value) + ": not a language of the window (en or ru)"};
        option.language = language;
    }
    return option;
}

bool ApplyLanguage(Language language) {
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    SetTextTranslator(nullptr);
    applied = Language::Russian;
    if (language == Language::Russian) return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromLatin1(kTranslationFile))) return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    SetTextTranslator(&TranslateCoreText);
    applied = language;
    return true;
}

Language CurrentLanguage() { return applied; }

Language RememberedLanguage() {
    return LanguageFromCode(QSettings().value(kLanguageKey).toString()).value_or(Language::Russian);
}

void RememberLanguage(Language language) { QSettings().setValue(kLanguageKey, LanguageCode(language)); }

QString TextIn(Language language, const char* context, const char* source) {
    if (language == Language::English) {
        QTranslator english;
        if (english.load(QString::fromLatin1(kTranslationFile))) {
            const QString text = english.translate(context, source);
            if (!text.isEmpty()) return text;
        }
    }
    return QString::fromUtf8(source);
}

}  // namespace relieflab
