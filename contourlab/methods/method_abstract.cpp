#include "methods/method_abstract.h"

#include "algebra/matrix.h"
#include "methods/method_dialogs.h"

namespace contourlab {

void method_abstract::start(const matrix&) { note_.clear(); }

const matrix* method_abstract::get_simplex(std::uint8_t&) const { return nullptr; }

namespace {
method_dialogs* installed = nullptr;  // not owned
}

void install_method_dialogs(method_dialogs* dialogs) { installed = dialogs; }

method_dialogs* installed_method_dialogs() { return installed; }

std::string method_name(int index) {
    switch (static_cast<unsigned>(index)) {
        case 0: return "Наискорейшего спуска";
        case 1: return "Сопряженного градиента (Флетчера-Ривса)";
        case 2: return "Ньютона";
        case 3: return "Ньютона обобщенный";
        case 4: return "Дэвидона-Флетчера-Пауэлла (ДФП)";
        case 5: return "Регулярного симплекса (Спенли-Хекста-Химсворта)";
        case 6: return "Деформируемого многогранника (Нелдера-Мида)";
        default: return {};
    }
}

std::unique_ptr<method_abstract> create_method(int) { return nullptr; }

}  // namespace contourlab
