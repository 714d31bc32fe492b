/*
 * The translator is a single atomic function pointer, so installing one and looking texts up from
 * other threads do not race; exchange hands back the previous translator.
 */
#include "resources/translation.h"

#include <atomic>

namespace contourlab {

namespace {

std::atomic<text_translator> installed{nullptr};

}  // namespace

text_translator set_text_translator(text_translator translator) { return installed.exchange(translator); }

std::string translated(const char* context, const char* source) {
    const text_translator translator = installed.load();
    return translator ? translator(context, source) : std::string(source);
}

}  // namespace contourlab
