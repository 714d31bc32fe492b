#pragma once
// The main window on the screen with its dialogs answered by a script: where
// the tests that read the scene's pixels start.

#include <QtTest>
#include <memory>

#include "scripted_interaction.h"
#include "view/main_window.h"

namespace relieflab::testing {

// Opens a fresh window and its script; false if the window never appeared.
inline bool show_fresh_window(std::unique_ptr<main_window>& window,
                              std::unique_ptr<ScriptedInteraction>& interaction) {
    window = std::make_unique<main_window>();
    interaction = std::make_unique<ScriptedInteraction>();
    window->show();
    return QTest::qWaitForWindowExposed(window.get());
}

}  // namespace relieflab::testing
