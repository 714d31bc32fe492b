#pragma once
// The runner's --levels mode: computes the level lines of a test function
// and prints them.
//
//   contourlab-run --function F --levels [--area S] [--grid N]
//                  [--level-steps K] [--offset X1,X2] [--csv]
//                  [--spacing walk|log|path] [--method M [--start X1,X2]
//                  [--max-steps N]]
//
// --spacing picks the levels (plot/level_lines_builder.h): the walk (the
// default), logarithmic in F - F* (K levels), or through the values of a
// run's points; the run is that of --method from --start (default 0,0) with
// the default settings and tolerance, to its end or N steps (default 10000).
//
// F is a catalogue index (0, 1, 2) or a name (quadratic, biquadratic,
// rosenbrock). Defaults: region 15, grid 10000, 30 level steps, offset (0, 0).
// For each line, innermost level first: "level L: n points", then the points
// head to tail as "x1<TAB>x2" (15 significant digits). With --csv: a header
// "line,level,x1,x2" and one row per point, lines numbered from 1, every
// number written exactly. Numbers use '.' as the decimal point.
//
// Before computing, the settings are measured (the abscissae and an upper
// bound of the walk's levels): at most 2^20 levels and 2^24 roots in all are
// computed; before printing, the points are counted: at most 2^20 are
// printed. When no line crosses the region, a note says so on err.
//
// Exit status: 0 done; 2 a bad command line, settings beyond those limits
// or settings with which the first line cannot be computed (one line on err
// naming the options and their values); 1 the computation failed further
// out (the lines so far printed, then the message on err).

#include <ostream>
#include <string>
#include <vector>

namespace contourlab {

// args: the command line after the program name. Returns the exit status.
int run_levels_mode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace contourlab
