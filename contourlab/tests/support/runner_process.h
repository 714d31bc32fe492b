#pragma once
// Starts the real contourlab-run (RUNNER_PATH) as a process and collects its
// exit status, standard output and standard error.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace contourlab::testing_support {

struct run_result {
    int status = -1;  // exit status; -1 when the process did not exit normally
    std::string out;
    std::string err;
};

inline std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

inline std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A new empty file of its own (CTest runs cases side by side).
inline std::string temp_file() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/contourlab-cli-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    return pattern;
}

// Runs the runner with its standard output sent to `out_path` (a device such
// as /dev/full, or a file the caller reads); r.out stays empty.
inline run_result run_runner_into(const std::vector<std::string>& args, const std::string& out_path) {
    const std::string err_path = temp_file();
    std::string command = shell_quoted(RUNNER_PATH);
    for (const auto& a : args) command += " " + shell_quoted(a);
    command += " >" + shell_quoted(out_path) + " 2>" + shell_quoted(err_path);
    const int raw = std::system(command.c_str());
    run_result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = read_all(err_path);
    std::remove(err_path.c_str());
    return r;
}

// keep_out false sends the standard output to /dev/null (r.out stays empty).
inline run_result run_runner(const std::vector<std::string>& args, bool keep_out = true) {
    if (!keep_out) return run_runner_into(args, "/dev/null");
    const std::string out_path = temp_file();
    run_result r = run_runner_into(args, out_path);
    r.out = read_all(out_path);
    std::remove(out_path.c_str());
    return r;
}

// The largest peak memory (resident set, KiB) of the processes this one has
// started and waited for so far.
inline long peak_child_memory_kib() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// The fields of text between separators; a trailing separator other than a
// line break ends with an empty field.
inline std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    if (!text.empty() && text.back() == separator && separator != '\n') parts.push_back({});
    return parts;
}

}  // namespace contourlab::testing_support
