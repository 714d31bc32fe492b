// Rosenbrock's function F = (1-x1)^2 + 100 (x2-x1^2)^2 with its gradient
// and Hessian: typed as a formula and run by the evaluator, against the
// same written by hand (one function computing all three, and three
// functions as the programs call their built-ins), in double and in long
// double; also F alone, the interval enclosure over a small box, and the
// parsing with GiNaC's derivatives. Each iteration
// evaluates one of 64 points in turn, so that nothing is hoisted out of the
// loop.

#include <benchmark/benchmark.h>

#include <array>

#include "formula/evaluator.h"
#include "formula/interval.h"

namespace {

template <class T>
struct points {
    std::array<T, 64> x1{};
    std::array<T, 64> x2{};
    points() {
        for (int i = 0; i < 64; ++i) {
            x1[std::size_t(i)] = T(-1.5) + T(i) * T(0.047);
            x2[std::size_t(i)] = T(2) - T(i) * T(0.031);
        }
    }
};

// Not inlined: a program calls its function through a pointer or a
// virtual call, as it calls the evaluator.
template <class T>
[[gnu::noinline]] formula::value_gradient_and_hessian<T> rosenbrock_by_hand(T x1, T x2) {
    const T a = 1 - x1;
    const T b = x2 - x1 * x1;
    return {a * a + 100 * (b * b),
            {-2 * a - 400 * x1 * b, 200 * b},
            {2 - 400 * b + 800 * (x1 * x1), -400 * x1, T(200)}};
}

// The same as the programs' built-in functions are called: value,
// gradient and Hessian apart, each from the point.
template <class T>
[[gnu::noinline]] T rosenbrock_value(T x1, T x2) {
    const T a = 1 - x1, b = x2 - x1 * x1;
    return a * a + 100 * (b * b);
}
template <class T>
[[gnu::noinline]] std::array<T, 2> rosenbrock_gradient(T x1, T x2) {
    const T a = 1 - x1, b = x2 - x1 * x1;
    return {-2 * a - 400 * x1 * b, 200 * b};
}
template <class T>
[[gnu::noinline]] std::array<T, 3> rosenbrock_hessian(T x1, T x2) {
    return {2 - 400 * (x2 - x1 * x1) + 800 * (x1 * x1), -400 * x1, T(200)};
}

template <class T>
void BM_rosenbrock_by_hand_three_calls(benchmark::State& state) {
    const points<T> p;
    std::size_t i = 0;
    for (auto _ : state) {
        T x1 = p.x1[i], x2 = p.x2[i];
        benchmark::DoNotOptimize(x1);
        benchmark::DoNotOptimize(x2);
        benchmark::DoNotOptimize(rosenbrock_value(x1, x2));
        benchmark::DoNotOptimize(rosenbrock_gradient(x1, x2));
        benchmark::DoNotOptimize(rosenbrock_hessian(x1, x2));
        i = (i + 1) & 63;
    }
}

template <class T>
void BM_rosenbrock_by_hand(benchmark::State& state) {
    const points<T> p;
    std::size_t i = 0;
    for (auto _ : state) {
        T x1 = p.x1[i], x2 = p.x2[i];
        benchmark::DoNotOptimize(x1);
        benchmark::DoNotOptimize(x2);
        auto r = rosenbrock_by_hand(x1, x2);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & 63;
    }
}

template <class T>
void BM_rosenbrock_formula(benchmark::State& state) {
    const points<T> p;
    formula::evaluator<T> f(formula::parse_or_throw("(1-x1)^2+100*(x2-x1^2)^2"));
    std::size_t i = 0;
    for (auto _ : state) {
        T x1 = p.x1[i], x2 = p.x2[i];
        benchmark::DoNotOptimize(x1);
        benchmark::DoNotOptimize(x2);
        auto r = f.value_gradient_hessian(x1, x2);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & 63;
    }
    state.counters["instructions"] = f.instruction_counts()[2];
}

template <class T>
void BM_rosenbrock_formula_value(benchmark::State& state) {
    const points<T> p;
    formula::evaluator<T> f(formula::parse_or_throw("(1-x1)^2+100*(x2-x1^2)^2"));
    std::size_t i = 0;
    for (auto _ : state) {
        T x1 = p.x1[i], x2 = p.x2[i];
        benchmark::DoNotOptimize(x1);
        benchmark::DoNotOptimize(x2);
        benchmark::DoNotOptimize(f.value(x1, x2));
        i = (i + 1) & 63;
    }
}

template <class T>
void BM_rosenbrock_enclosure(benchmark::State& state) {
    const points<T> p;
    formula::interval_evaluator<T> f(formula::parse_or_throw("(1-x1)^2+100*(x2-x1^2)^2"));
    std::size_t i = 0;
    for (auto _ : state) {
        const formula::box<T> b{{p.x1[i], p.x1[i] + T(0.01)}, {p.x2[i], p.x2[i] + T(0.01)}};
        benchmark::DoNotOptimize(f.value(b));
        i = (i + 1) & 63;
    }
}

void BM_parse_rosenbrock(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(formula::parse("(1-x1)^2+100*(x2-x1^2)^2"));
}

BENCHMARK_TEMPLATE(BM_rosenbrock_by_hand, double);
BENCHMARK_TEMPLATE(BM_rosenbrock_by_hand_three_calls, double);
BENCHMARK_TEMPLATE(BM_rosenbrock_formula, double);
BENCHMARK_TEMPLATE(BM_rosenbrock_by_hand, long double);
BENCHMARK_TEMPLATE(BM_rosenbrock_by_hand_three_calls, long double);
BENCHMARK_TEMPLATE(BM_rosenbrock_formula, long double);
BENCHMARK_TEMPLATE(BM_rosenbrock_formula_value, double);
BENCHMARK_TEMPLATE(BM_rosenbrock_formula_value, long double);
BENCHMARK_TEMPLATE(BM_rosenbrock_enclosure, double);
BENCHMARK_TEMPLATE(BM_rosenbrock_enclosure, long double);
BENCHMARK(BM_parse_rosenbrock);

}  // namespace
