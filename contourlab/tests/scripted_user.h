#pragma once
// A scripted user for the window tests: installed in place of the Qt message
// boxes and dialogs, it records every message and query and answers from
// queues that the test fills. An exchange the script did not foresee is
// answered with Cancel and counted in `unexpected`.

#include "ui/dialogs.h"
#include "ui/interaction.h"

#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace contourlab::testing {

struct message {
    enum kind_t { warning, notice, error } kind;
    QString text;
};

struct query {
    QString caption, prompt, text;
};

class scripted_user final : public interaction {
public:
    std::deque<std::optional<QString>> answers;             // for ask_text; nullopt = Cancel
    std::deque<std::function<int(QDialog&)>> dialog_steps;  // for run_dialog
    // For ask_save_path: the path and filter to answer with; nullopt = Cancel.
    std::deque<std::optional<save_choice>> save_answers;
    struct save_query {
        QString caption, suggested;
        QStringList filters;
        QString filter;
    };
    std::vector<save_query> save_queries;
    std::vector<message> messages;
    std::vector<query> queries;
    QStringList dialog_titles;
    int unexpected = 0;

    void warn(const QString& text) override { messages.push_back({message::warning, text}); }
    void inform(const QString& text) override { messages.push_back({message::notice, text}); }
    void error(const QString& text) override { messages.push_back({message::error, text}); }
    std::optional<QString> ask_text(const QString& caption, const QString& prompt,
                                    const QString& text) override {
        queries.push_back({caption, prompt, text});
        if (answers.empty()) {
            ++unexpected;
            return std::nullopt;
        }
        std::optional<QString> answer;
        answer.swap(answers.front());
        answers.pop_front();
        return answer;
    }
    int run_dialog(QDialog& dialog) override {
        dialog_titles.push_back(dialog.windowTitle());
        if (dialog_steps.empty()) {
            ++unexpected;
            return QDialog::Rejected;
        }
        auto step = std::move(dialog_steps.front());
        dialog_steps.pop_front();
        return step(dialog);
    }
    std::optional<save_choice> ask_save_path(const QString& caption, const QString& suggested,
                                             const QStringList& filters, const QString& filter) override {
        save_queries.push_back({caption, suggested, filters, filter});
        if (save_answers.empty()) {
            ++unexpected;
            return std::nullopt;
        }
        std::optional<save_choice> answer;
        answer.swap(save_answers.front());
        save_answers.pop_front();
        return answer;
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages) out << m.text;
        return out;
    }
};

// Installs a scripted user for the lifetime of the object.
class scripted_session {
public:
    scripted_session() {
        auto owned = std::make_unique<scripted_user>();
        user_ = owned.get();
        previous_ = install_interaction(std::move(owned));
    }
    ~scripted_session() { install_interaction(std::move(previous_)); }
    scripted_user& operator*() const { return *user_; }
    scripted_user* operator->() const { return user_; }

private:
    scripted_user* user_;  // owned by the installed slot
    std::unique_ptr<interaction> previous_;
};

// An answer to the point dialog: both texts, then OK (or Cancel).
inline std::function<int(QDialog&)> point_answer(const QString& x1, const QString& x2, bool ok = true) {
    return [=](QDialog& d) {
        auto& form = dynamic_cast<start_point_dialog&>(d);
        form.x1->setText(x1);
        form.x2->setText(x2);
        return int(ok ? QDialog::Accepted : QDialog::Rejected);
    };
}

}  // namespace contourlab::testing
