#pragma once
// The core's names and messages as the window shows them: in the language
// applied (see numeric/texts.h).

#include <QString>
#include <string_view>

#include "numeric/texts.h"

namespace relieflab {

// A function, method or line search name, or a step's note.
inline QString shown_name(std::string_view name) {
    return QString::fromStdString(translated_text(names_context, name));
}
// A message the core hands over as a constant (a method's fault).
inline QString shown_message(std::string_view message) {
    return QString::fromStdString(translated_text(messages_context, message));
}

}  // namespace relieflab
