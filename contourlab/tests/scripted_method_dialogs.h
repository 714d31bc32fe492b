/*
 * A test sets the answer fields, passes the object in, then reads the calls count and the *_shown
 * fields. Each edit_* call counts itself, copies the settings it was handed into the matching
 * *_shown field, and, only when result is confirmed, overwrites them with the matching *_entered
 * value before returning result. ask_positive_real works the same way but is governed by
 * side_confirmed.
 */
#pragma once
// A method_dialogs implementation that answers with prepared results and
// records what it was shown; a test passes it to edit_parameters.

#include <string>

#include "methods/method_dialogs.h"

namespace contourlab {

class scripted_method_dialogs : public method_dialogs {
public:
    scripted_method_dialogs() = default;
    scripted_method_dialogs(const scripted_method_dialogs&) = delete;
    scripted_method_dialogs& operator=(const scripted_method_dialogs&) = delete;

    // Answers.
    dialog_result result = dialog_result::cancelled;
    line_search_settings line_search_entered;
    nelder_mead_settings nelder_mead_entered;
    bool side_confirmed = false;
    long double side_entered = 0;
    trust_region_settings trust_region_entered;
    fixed_step_settings fixed_step_entered;
    adam_settings adam_entered;

    // What the dialogs were shown.
    int calls = 0;
    line_search_settings line_search_shown;
    nelder_mead_settings nelder_mead_shown;
    std::string prompt_shown;
    long double recommended_shown = 0;
    long double side_shown = 0;
    trust_region_settings trust_region_shown;
    fixed_step_settings fixed_step_shown;
    bool momentum_shown = false;
    adam_settings adam_shown;

    dialog_result edit_line_search(line_search_settings& settings) override {
        ++calls;
        line_search_shown = settings;
        // The shown copy is taken before this overwrite, so line_search_shown holds the caller's
        // old settings even on confirm; any other result leaves settings untouched.
        if (result == dialog_result::confirmed) settings = line_search_entered;
        return result;
    }

    bool ask_positive_real(const std::string& prompt, long double recommended, long double& value) override {
        ++calls;
        prompt_shown = prompt;
        recommended_shown = recommended;
        // Records the side as passed in, before any overwrite, so a test sees the old side even
        // when side_entered replaces it.
        side_shown = value;
        // When not confirmed, value keeps what was passed in and false is returned.
        if (side_confirmed) value = side_entered;
        return side_confirmed;
    }

    dialog_result edit_nelder_mead(nelder_mead_settings& settings) override {
        ++calls;
        nelder_mead_shown = settings;
        if (result == dialog_result::confirmed) settings = nelder_mead_entered;
        return result;
    }

    dialog_result edit_trust_region(trust_region_settings& settings) override {
        ++calls;
        trust_region_shown = settings;
        if (result == dialog_result::confirmed) settings = trust_region_entered;
        return result;
    }

    dialog_result edit_fixed_step(fixed_step_settings& settings, bool with_momentum) override {
        ++calls;
        fixed_step_shown = settings;
        momentum_shown = with_momentum;
        // The same fixed_step_entered answer is used whatever with_momentum is; only the flag is
        // recorded.
        if (result == dialog_result::confirmed) settings = fixed_step_entered;
        return result;
    }

    dialog_result edit_adam(adam_settings& settings) override {
        ++calls;
        adam_shown = settings;
        if (result == dialog_result::confirmed) settings = adam_entered;
        return result;
    }
};

}  // namespace contourlab
