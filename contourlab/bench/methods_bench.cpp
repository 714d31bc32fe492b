// One step of each method on each test function, with the default settings.
// Each iteration restarts the method at the same point, so every timed step
// is the first step of a run from that point: (1, 1) for the quadratic and
// the biquadratic, (-1.2, 1) for Rosenbrock's function. Only step() is
// timed (manual time from a steady clock read around it); start() and the
// reset of the point are not.

#include <benchmark/benchmark.h>

#include <chrono>

#include "algebra/float_faults.h"
#include "algebra/matrix.h"
#include "functions/function_catalogue.h"
#include "methods/method_catalogue.h"

namespace contourlab {
namespace {

void method_step(benchmark::State& state) {
    const function_kind function = function_kinds[state.range(0)];
    const method_kind method = method_kinds[state.range(1)];
    auto f = create_function(function);
    auto m = create_method(method);
    m->set_function(f->describe());
    matrix start(2, 1);
    start.set(1, 1, function == function_kind::rosenbrock ? -1.2L : 1);
    start.set(2, 1, 1);
    matrix x(start);
    clear_float_faults();
    for (auto _ : state) {
        x.assign(start);
        m->start(start);
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(m->step(x));
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    state.SetLabel(function_name(function) + " / " + method_name(method));
}

void all_pairs(benchmark::internal::Benchmark* b) {
    for (int function = 0; function < function_count; ++function)
        for (int method = 0; method < method_count; ++method) b->Args({function, method});
}

BENCHMARK(method_step)->Apply(all_pairs)->UseManualTime();

}  // namespace
}  // namespace contourlab
