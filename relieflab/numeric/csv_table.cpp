#include "numeric/csv_table.h"

#include <charconv>
#include <cmath>

#include "numeric/number_format.h"
#include "numeric/problem.h"
#include "numeric/step_log.h"

namespace relieflab {

namespace {

constexpr std::string_view MethodKeys[MethodCount] = {
    "steepest descent",        "conjugate gradients", "Newton",     "generalized Newton",
    "Davidon-Fletcher-Powell", "regular simplex",     "Nelder-Mead"};
constexpr std::string_view FunctionKeys[3] = {"quadratic", "biquadratic", "rosenbrock"};
constexpr std::string_view MethodStems[MethodCount] = {
    "steepest", "conjugate", "newton", "generalized-newton", "dfp", "simplex", "nelder-mead"};
constexpr std::string_view LineSearchKeys[3] = {"sequential", "uniform", "dichotomy"};

// The shortest text that reads back to the same double.
std::string Shortest(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Numbers separated by commas, as the runner's options take them.
std::string List(const std::vector<double>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + Shortest(values[i]);
    return text;
}

}  // namespace

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

bool IsSimplexMethod(int method) { return method == 5 || method == 6; }

void WriteLogCsv(std::ostream& out, bool withSimplices) {
    out << "index,x1,x2,f,grad_norm,note";
    if (withSimplices) out << ",v1_x1,v1_x2,v2_x1,v2_x2,v3_x1,v3_x2";
    out << ",nf,ng,nh\n";
    for (std::int32_t i = 0; i <= StepCount && i < StepLogSize; ++i) {
        const TStepRecord& r = StepLog[static_cast<std::size_t>(i)];
        out << i << ',' << FullPrecisionText(r.X1) << ',' << FullPrecisionText(r.X2) << ','
            << FullPrecisionText(r.F) << ',' << FullPrecisionText(r.GradNorm) << ',' << r.Note;
        if (withSimplices) {
            // Only the steps have a triangle; the final record has none.
            const bool has = i < SimplexCount;
            for (const TVector& v : SimplexLog[static_cast<std::size_t>(i)])
                for (int k = 1; k <= 2; ++k) out << ',' << (has ? FullPrecisionText(v(k)) : "");
        }
        const TEvalCounts& n = StepCounts[static_cast<std::size_t>(i)];
        out << ',' << n.Values << ',' << n.Gradients << ',' << n.Hessians << '\n';
    }
}

std::string_view MethodKey(int method) {
    return method >= 0 && method < MethodCount ? MethodKeys[method] : std::string_view();
}

std::string ComparisonEnded(const MethodResult& r) {
    std::string text;
    if (!r.Fault.empty()) {
        text = "fault: " + Printable(r.Fault);
    } else {
        switch (r.Stop) {
            case RunStop::Tolerance: text = "tolerance"; break;
            case RunStop::StepLimit: text = "step limit"; break;
            case RunStop::SingularMatrix: text = "singular matrix"; break;
            case RunStop::NotFinite: text = "not a number"; break;
            case RunStop::None: text = "not run"; break;
        }
    }
    if (r.IgnoredConstraints) text += " (constraints ignored)";
    return text;
}

void WriteComparisonCsv(std::ostream& out, const std::vector<MethodResult>& rows, bool minimumKnown) {
    out << "method,name,steps,nf,ng,nh,x1,x2,f,grad_norm,distance,ended,time_ms\n";
    for (const MethodResult& r : rows) {
        out << int(r.Method) << ',' << CsvField(MethodKey(r.Method)) << ',' << r.Steps << ','
            << r.Counts.Values << ',' << r.Counts.Gradients << ',' << r.Counts.Hessians << ','
            << FullPrecisionText(r.X1) << ',' << FullPrecisionText(r.X2) << ',' << FullPrecisionText(r.F)
            << ',' << FullPrecisionText(r.GradNorm) << ','
            << (minimumKnown ? FullPrecisionText(r.Distance) : "") << ',' << CsvField(ComparisonEnded(r))
            << ',' << GeneralNumberText(r.Seconds * 1e3, 6) << '\n';
    }
}

void WriteProblemComments(std::ostream& out, std::string_view title, const RunSettings& s, bool withMethod,
                          std::string_view isoDate) {
    out << "# " << title << '\n' << "# date: " << isoDate << '\n';
    std::string command = "relieflab-run";
    if (s.Func <= FuncRosenbrock) {
        static constexpr std::string_view Formulas[3] = {
            "f = a x1^2 + b x2^2 + c x1 x2 + d x1 + e x2 + f",
            "f = a x1^4 + b x1^2 x2^2 + c x2^4 + d x1^2 + e x2^2 + f",
            "f = a (x1^2 + b x2)^2 + c (d x1 + e)^2"};
        static constexpr std::string_view Options[3] = {"--quad", "--biquad", "--rosen"};
        const std::vector<double> values =
            s.Func == FuncQuadratic     ? std::vector<double>(s.Quad.begin(), s.Quad.end())
            : s.Func == FuncBiquadratic ? std::vector<double>(s.Biquad.begin(), s.Biquad.end())
                                        : std::vector<double>(s.Rosen.begin(), s.Rosen.end());
        out << "# function: " << FunctionKeys[s.Func] << ", " << Formulas[s.Func] << '\n';
        out << "# coefficients:";
        for (std::size_t i = 0; i < values.size(); ++i)
            out << ' ' << char('a' + i) << '=' << Shortest(values[i]);
        out << '\n';
        command += " --function " + std::string(FunctionKeys[s.Func]) + " " + std::string(Options[s.Func]) +
                   " " + List(values);
    } else {
        out << "# function: none\n";
    }
    if (withMethod) {
        out << "# method: " << int(s.Method) << ' ' << MethodKey(s.Method) << '\n';
        command += " --method " + std::to_string(s.Method);
    }
    const std::uint8_t kind = s.LineSearchKind < 3 ? s.LineSearchKind : 0;
    out << "# line search: " << int(kind) << ' ' << LineSearchKeys[kind] << ", "
        << (kind == 2 ? "tolerance " : "step ") << Shortest(s.LineSearchStep[kind]) << '\n';

    // The constraints in force, in the runner's KIND:VALUES:REL form.
    static constexpr std::uint16_t Flags[4] = {LinearFlag, X1BoundFlag, X2BoundFlag, QuadFlag};
    static constexpr int Slots[4] = {LinearSlot, X1BoundSlot, X2BoundSlot, QuadSlot};
    std::string constraints;
    for (int i = 0; i < 4; ++i) {
        if (!(s.ConstraintFlags & Flags[i])) continue;
        const TConstraint& c = s.Constraints[static_cast<std::size_t>(i)];
        std::string item;
        switch (i) {
            case 0: item = "linear:" + List({c.A, c.B, c.C, c.Z}); break;
            case 1: item = "x1:" + List({c.A, c.C}); break;
            case 2: item = "x2:" + List({c.A, c.C}); break;
            default: item = "quadratic:" + List({c.A, c.B, c.C, c.Z}); break;
        }
        item += s.IsEquality[static_cast<std::size_t>(Slots[i])] ? ":=" : ":=>";
        constraints += (constraints.empty() ? "" : " ") + item;
        command += " --constraint " + item;
    }
    out << "# constraints: " << (constraints.empty() ? "none" : constraints) << '\n';
    const double x1 = s.Start.Count >= 1 ? s.Start(1) : 0, x2 = s.Start.Count >= 2 ? s.Start(2) : 0;
    out << "# start: " << Shortest(x1) << ',' << Shortest(x2) << '\n';
    out << "# tolerance: " << Shortest(s.Epsilon) << '\n';
    command += " --start " + Shortest(x1) + "," + Shortest(x2) + " --epsilon " + Shortest(s.Epsilon) +
               " --line-search " + std::to_string(kind) + " --line-step " + Shortest(s.LineSearchStep[kind]);
    if (!withMethod) command += " --compare";
    out << "# command: " << command << " --csv\n";
}

std::string FileNameStem(int function, int method) {
    if (function < 0 || function > 2) return "relieflab";
    std::string stem(FunctionKeys[function]);
    if (method >= 0 && method < MethodCount) stem += "-" + std::string(MethodStems[method]);
    return stem;
}

}  // namespace relieflab
