#include "cli/levels_mode.h"

#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string_view>

#include "functions/function_abstract.h"
#include "plot/solutions_produccer.h"
#include "task/number_text.h"

namespace contourlab {

namespace {

struct levels_settings {
    int function = -1;
    long double area = 15;
    std::int32_t grid = 10000;
    std::int32_t level_steps = 30;
    long double offset_x1 = 0;
    long double offset_x2 = 0;
    bool csv = false;
};

// A command-line fault: the text after "contourlab-run: ".
struct usage_error {
    std::string message;
};

int parse_function(std::string_view text) {
    static constexpr std::string_view names[] = {"quadratic", "biquadratic", "rosenbrock"};
    for (int i = 0; i < function_count; ++i)
        if (text == names[i] || text == std::to_string(i)) return i;
    throw usage_error{"--function " + std::string(text) +
                      ": expected 0, 1, 2, quadratic, biquadratic or rosenbrock"};
}

long double parse_positive_real(const std::string& option, const std::string& text) {
    const auto x = parse_real(text, '.');
    if (!x) throw usage_error{option + " " + text + ": not a number"};
    if (!(*x > 0)) throw usage_error{option + " " + text + ": must be positive"};
    return *x;
}

std::int32_t parse_positive_int(const std::string& option, const std::string& text) {
    const auto n = parse_int32(text);
    if (!n) throw usage_error{option + " " + text + ": not an integer"};
    if (*n <= 0) throw usage_error{option + " " + text + ": must be positive"};
    return *n;
}

void parse_offset(const std::string& text, levels_settings& s) {
    const auto comma = text.find(',');
    std::optional<long double> x1, x2;
    if (comma != std::string::npos) {
        x1 = parse_real(std::string_view(text).substr(0, comma), '.');
        x2 = parse_real(std::string_view(text).substr(comma + 1), '.');
    }
    if (!x1 || !x2) throw usage_error{"--offset " + text + ": expected two numbers X1,X2"};
    s.offset_x1 = *x1;
    s.offset_x2 = *x2;
}

levels_settings parse_arguments(const std::vector<std::string>& args) {
    levels_settings s;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--levels") continue;
        if (a == "--csv") {
            s.csv = true;
            continue;
        }
        const bool takes_value = a == "--function" || a == "--area" || a == "--grid" ||
                                 a == "--level-steps" || a == "--offset";
        if (!takes_value) throw usage_error{a + ": unknown option"};
        if (i + 1 == args.size()) throw usage_error{a + ": missing value"};
        const std::string& v = args[++i];
        if (a == "--function") s.function = parse_function(v);
        else if (a == "--area") s.area = parse_positive_real(a, v);
        else if (a == "--grid") s.grid = parse_positive_int(a, v);
        else if (a == "--level-steps") s.level_steps = parse_positive_int(a, v);
        else parse_offset(v, s);
    }
    if (s.function < 0) throw usage_error{"--function: missing"};
    if (static_cast<std::size_t>(s.grid) + 1 > solutions_produccer::max_abscissae)
        throw usage_error{"--grid " + std::to_string(s.grid) + ": too large to allocate"};
    return s;
}

void print_lines(const solutions_produccer& p, bool csv, std::ostream& out) {
    if (csv) out << "line,level,x1,x2\n";
    std::size_t number = 0;
    for (const auto& line : p.lines()) {
        ++number;
        const points_list& points = *line->get_line(0);
        const std::string level = csv ? format_exact(line->level()) : format_general(line->level(), '.');
        if (!csv) out << "level " << level << ": " << points.count() << " points\n";
        for (const plot_point& q : points.points()) {
            if (csv)
                out << number << ',' << level << ',' << format_exact(q.x1) << ',' << format_exact(q.x2)
                    << '\n';
            else
                out << format_general(q.x1, '.') << '\t' << format_general(q.x2, '.') << '\n';
        }
    }
}

}  // namespace

int run_levels_mode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    levels_settings s;
    try {
        s = parse_arguments(args);
    } catch (const usage_error& e) {
        err << "contourlab-run: " << e.message << '\n';
        return 2;
    }

    try {
        const auto function = create_function(s.function);
        solutions_produccer producer;
        producer.set_function(function->describe());
        producer.set_area_size(s.area);
        producer.set_grid_size(s.grid);
        producer.set_level_steps(s.level_steps);
        producer.set_offset(s.offset_x1, s.offset_x2);
        producer.produce();
        print_lines(producer, s.csv, out);
        out.flush();
    } catch (const e_sampling_too_large& e) {
        // The abscissae of a mirrored function depend on the offset too.
        if (e.which() == e_sampling_too_large::limit::abscissae)
            err << "contourlab-run: --grid " << s.grid << " --offset " << format_general(s.offset_x1, '.') << ','
                << format_general(s.offset_x2, '.') << ": too many abscissae to allocate\n";
        else
            err << "contourlab-run: --grid " << s.grid << " --level-steps " << s.level_steps
                << ": the level lines are too large to allocate\n";
        return 2;
    } catch (const std::bad_alloc&) {
        err << "contourlab-run: --grid " << s.grid << " --level-steps " << s.level_steps
            << ": too large to allocate\n";
        return 2;
    } catch (const std::exception& e) {
        err << "contourlab-run: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace contourlab
