// The value prompts: what they show, what they accept, and what a refusal
// leaves in the value.

#include "scripted_user.h"
#include "ui/application.h"
#include "ui/interaction.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace contourlab;
using contourlab::testing::scripted_session;

namespace {

// Selects which of the four prompt functions run_prompt calls.
enum class prompt_kind { real, integer, positive_real, positive_integer };

// answers are given to the scripted user in order, with nullopt meaning Cancel. shown records the
// edit text of each query: after bad text it is the old value again, and after a negative number
// it is the refused number.
struct prompt_case {
    const char* name;
    prompt_kind kind;
    long double initial;
    long double recommended;
    std::vector<std::optional<QString>> answers;  // nullopt = Cancel
    bool confirmed;
    long double final_value;
    QStringList warnings;  // in order
    QStringList shown;     // the edit text of each query, in order
};

// The integer prompts work on an int32 copy, so the initial value is truncated into v and the
// result is widened back into value.
bool run_prompt(prompt_kind kind, const QString& text, long double& value, long double recommended) {
    if (kind == prompt_kind::real || kind == prompt_kind::positive_real)
        return kind == prompt_kind::real ? input_real(text, value, recommended)
                                         : input_positive_real(text, value, recommended);
    std::int32_t v = static_cast<std::int32_t>(value);
    const auto r = static_cast<std::int32_t>(recommended);
    const bool ok =
        kind == prompt_kind::integer ? input_integer(text, v, r) : input_positive_integer(text, v, r);
    // Written back even when the prompt returns false, so final_value also records what a
    // cancelled integer prompt left.
    value = v;
    return ok;
}

// The two warning texts that the cases expect: one for unreadable text and one for a value that is
// not positive.
const QString bad = QStringLiteral("Введен недопустимый символ!");
const QString negative = QStringLiteral("Значение должно быть положительным!");

}  // namespace

class prompts_test : public QObject {
    Q_OBJECT
private slots:
    // The Russian locale makes the comma the decimal point, as the answers "2,5" and "1,25E-3"
    // need.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // The prompt line is the question with the recommended value in parentheses, the edit field
    // holds the current value, and the caption is display_title().
    void shows_prompt_line_caption_and_value() {
        scripted_session user;
        user->answers = {QStringLiteral("20")};
        long double size = 15;
        QVERIFY(input_positive_real(QStringLiteral("Размер исследуемого пространства"), size, 15));
        QCOMPARE(user->queries.size(), size_t(1));
        QCOMPARE(user->queries[0].prompt, QStringLiteral("Размер исследуемого пространства (15)"));
        QCOMPARE(user->queries[0].text, QStringLiteral("15"));
        QCOMPARE(user->queries[0].caption, display_title());
        QCOMPARE(double(size), 20.0);
    }

    // The current value 2.5 is shown as "2,5" and the recommended 0.00001 as "1E-5", both in the
    // locale's form.
    void writes_and_reads_the_locale_decimal_point() {
        scripted_session user;
        user->answers = {QStringLiteral("1,25E-3")};
        long double value = 2.5L;
        QVERIFY(input_real(QStringLiteral("Введите допустимую погрешность"), value, 0.00001L));
        QCOMPARE(user->queries[0].prompt, QStringLiteral("Введите допустимую погрешность (1E-5)"));
        QCOMPARE(user->queries[0].text, QStringLiteral("2,5"));
        QVERIFY(value == 1.25e-3L);
    }

    void the_query_answers_with_ok_and_otmena() {
        // The toolkit's own input query, as the program shows it: its buttons
        // read OK and Отмена like every other dialog's.
        QStringList buttons;
        QString caption;
        // A zero-delay timer fires once the modal dialog's event loop is running, so the real
        // dialog is the active modal widget here; reject() makes the prompt return false.
        QTimer::singleShot(0, [&] {
            auto* query = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(query);
            caption = query->windowTitle();
            for (QPushButton* b : query->findChildren<QPushButton*>()) buttons << b->text();
            query->reject();
        });
        long double value = 15;
        QVERIFY(!input_positive_real(QStringLiteral("Размер исследуемого пространства"), value, 15));
        // The order returned by findChildren is not fixed, so the texts are sorted before the
        // comparison.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Отмена")}));
        QCOMPARE(caption, display_title());
    }

    void answers_refusals_and_cancels() {
        // "negative then zero" shows that the positive prompts accept 0. "a real beyond the
        // extended range" shows that 1e5000 is refused as bad text, although parse_real reads it
        // as infinity.
        const prompt_case cases[] = {
            {"cancel at once", prompt_kind::positive_real, 15, 15, {std::nullopt}, false, 15, {}, {"15"}},
            {"text then cancel keeps the old value",
             prompt_kind::real,
             3,
             1,
             {QStringLiteral("abc"), std::nullopt},
             false,
             3,
             {bad},
             {"3", "3"}},
            {"text then a number",
             prompt_kind::real,
             3,
             1,
             {QStringLiteral("x"), QStringLiteral("-0,5")},
             true,
             -0.5L,
             {bad},
             {"3", "3"}},
            {"negative then zero",
             prompt_kind::positive_real,
             15,
             15,
             {QStringLiteral("-1"), QStringLiteral("0")},
             true,
             0,
             {negative},
             {"15", "-1"}},
            {"negative then cancel leaves the refused number",
             prompt_kind::positive_real,
             15,
             15,
             {QStringLiteral("-1"), std::nullopt},
             false,
             -1,
             {negative},
             {"15", "-1"}},
            {"a decimal in the integer prompt",
             prompt_kind::integer,
             30,
             30,
             {QStringLiteral("2,5"), QStringLiteral("40")},
             true,
             40,
             {bad},
             {"30", "30"}},
            {"negative integer refused",
             prompt_kind::positive_integer,
             10000,
             10000,
             {QStringLiteral("-3"), QStringLiteral("7")},
             true,
             7,
             {negative},
             {"10000", "-3"}},
            {"negative integer accepted by the plain prompt",
             prompt_kind::integer,
             1,
             1,
             {QStringLiteral("-3")},
             true,
             -3,
             {},
             {"1"}},
            {"a real beyond the extended range",
             prompt_kind::positive_real,
             15,
             15,
             {QStringLiteral("1e5000"), QStringLiteral("-1E5000"), std::nullopt},
             false,
             15,
             {bad, bad},
             {"15", "15", "15"}},
            {"integer out of 32 bits",
             prompt_kind::integer,
             1,
             1,
             {QStringLiteral("3000000000"), std::nullopt},
             false,
             1,
             {bad},
             {"1", "1"}},
        };
        for (const prompt_case& c : cases) {
            // A fresh session for each case, so the recorded queries and messages do not carry
            // over between cases.
            scripted_session user;
            user->answers.assign(c.answers.begin(), c.answers.end());
            long double value = c.initial;
            const bool ok = run_prompt(c.kind, QStringLiteral("P"), value, c.recommended);
            QVERIFY2(ok == c.confirmed, c.name);
            QVERIFY2(value == c.final_value, c.name);
            QVERIFY2(user->texts() == c.warnings, c.name);
            for (const auto& m : user->messages)
                QVERIFY2(m.kind == contourlab::testing::message::warning, c.name);
            QStringList shown;
            for (const auto& q : user->queries) shown << q.text;
            // The failure message lists the shown texts joined by a separator, so the first wrong
            // query can be seen.
            QVERIFY2(shown == c.shown, qPrintable(QString::fromUtf8(c.name) + QStringLiteral(": ") +
                                                  shown.join(QLatin1Char(0x7c))));
            // The scripted user must have seen no interaction outside its script.
            QVERIFY2(user->unexpected == 0, c.name);
        }
    }
};

QTEST_MAIN(prompts_test)
#include "prompts_uitest.moc"
