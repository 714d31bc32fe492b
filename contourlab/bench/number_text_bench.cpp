// Writing 80-bit reals exactly (the shortest text that reads back): the
// runner's CSV of the level lines writes two per point. The numbers are the
// coordinates of the quadratic's level lines at the program's settings;
// beside the program's writer, the standard library's to_chars, which gives
// the same texts.

#include <benchmark/benchmark.h>

#include <charconv>
#include <vector>

#include "functions/function_catalogue.h"
#include "plot/level_lines_builder.h"
#include "task/number_text.h"

namespace contourlab {
namespace {

const std::vector<long double>& coordinates() {
    static const std::vector<long double> values = [] {
        const auto f = create_function(function_kind::quadratic);
        level_lines_builder p;
        p.set_function(f->describe());
        p.set_area_size(15);
        p.set_grid_size(10000);
        p.set_level_steps(30);
        p.produce();
        std::vector<long double> xs;
        for (const auto& line : p.lines())
            for (const plot_point& q : line->get_line(0)->points()) {
                xs.push_back(q.x1);
                xs.push_back(q.x2);
            }
        return xs;
    }();
    return values;
}

template <class Write>
void write_all(benchmark::State& state, Write write) {
    const auto& xs = coordinates();
    char buffer[exact_text_room];
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const long double x : xs) bytes += static_cast<std::size_t>(write(buffer, x) - buffer);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * xs.size()));
}

void write_exact_coordinates(benchmark::State& state) { write_all(state, write_exact); }

void to_chars_coordinates(benchmark::State& state) {
    write_all(state, [](char* first, long double x) {
        return std::to_chars(first, first + exact_text_room, x).ptr;
    });
}

BENCHMARK(write_exact_coordinates)->Unit(benchmark::kMillisecond);
BENCHMARK(to_chars_coordinates)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace contourlab
