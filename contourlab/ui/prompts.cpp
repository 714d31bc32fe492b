/*
 * Number prompts that keep asking through the interaction layer's text query until a value is
 * parsed or the query is cancelled. input_value holds the loop that reals and integers share. The
 * positive variants wrap it in a second loop that refuses negatives. input_bounded_integer has a
 * loop of its own, so it can tell a number out of range from a bad character. Every warning goes
 * through current_interaction().warn.
 */
#include "ui/prompts.h"

#include "resources/strings.h"
#include "ui/application.h"
#include "ui/interaction.h"
#include "ui/locale_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace contourlab {

namespace {

// The shared loop of both prompts: `show` writes a value, `read` parses one.
template <typename T, typename Show, typename Read>
bool input_value(const QString& prompt, T& value, T recommended, Show show, Read read) {
    for (;;) {
        // The prompt line carries the recommended value, while the edit starts from `value`; after
        // a bad character `value` is unchanged, so the next round shows the old value again.
        const QString line = prompt + QStringLiteral(" (") + show(recommended) + QStringLiteral(")");
        const std::optional<QString> answer =
            current_interaction().ask_text(display_title(), line, show(value));
        if (!answer) return false;
        if (const auto number = read(*answer)) {
            value = *number;
            return true;
        }
        current_interaction().warn(string_table_text(str_bad_character));
    }
}

QString integer_text(std::int32_t x) { return QString::number(x); }

}  // namespace

bool input_real(const QString& prompt, long double& value, long double recommended) {
    return input_value(prompt, value, recommended, real_text, read_real);
}

bool input_integer(const QString& prompt, std::int32_t& value, std::int32_t recommended) {
    return input_value(prompt, value, recommended, integer_text, read_integer);
}

bool input_positive_real(const QString& prompt, long double& value, long double recommended) {
    for (;;) {
        if (!input_real(prompt, value, recommended)) return false;
        if (value >= 0) return true;  // false for NaN too
        current_interaction().warn(string_table_text(str_must_be_positive));
    }
}

bool input_positive_integer(const QString& prompt, std::int32_t& value, std::int32_t recommended) {
    for (;;) {
        if (!input_integer(prompt, value, recommended)) return false;
        if (value >= 0) return true;
        current_interaction().warn(string_table_text(str_must_be_positive));
    }
}

QString out_of_range_text(std::int32_t most) {
    return QCoreApplication::translate("contourlab::prompts", "Допустимы значения от 0 до %1!")
        .arg(QLocale().toString(most));
}

bool input_bounded_integer(const QString& prompt, std::int32_t& value, std::int32_t recommended,
                           std::int32_t most) {
    // Digits only, with an optional plus and surrounding spaces. When read_integer returns nothing
    // for such a text, as for "99999999999", it gets the range warning rather than the
    // bad-character one.
    static const QRegularExpression whole(QStringLiteral("^\\s*\\+?[0-9]+\\s*$"));
    for (;;) {
        const QString line = prompt + QStringLiteral(" (") + integer_text(recommended) + QStringLiteral(")");
        const std::optional<QString> answer =
            current_interaction().ask_text(display_title(), line, integer_text(value));
        if (!answer) return false;
        const std::optional<std::int32_t> number = read_integer(*answer);
        // Negatives are checked first; otherwise the `<= most` branch would accept them. The
        // refused number is kept so the next round shows it.
        if (number && *number < 0) {
            value = *number;
            current_interaction().warn(string_table_text(str_must_be_positive));
        } else if (number && *number <= most) {
            value = *number;
            return true;
        } else if (number || whole.match(*answer).hasMatch()) {
            current_interaction().warn(out_of_range_text(most));
        } else {
            current_interaction().warn(string_table_text(str_bad_character));
        }
    }
}

}  // namespace contourlab
