#pragma once

// The C library switched to a locale that writes and reads a decimal comma
// (Russian), as a window program finds it when the student's environment
// names one: Qt sets the C library's locale from the environment at start-up.
// Where the system has no Russian locale built, one is built from the
// system's locale sources (Debian's locales package) into a private folder.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace contourlab::testing {

class decimal_comma_locale {
public:
    decimal_comma_locale() {
        if (!std::setlocale(LC_ALL, "ru_RU.UTF-8")) {
            const std::string folder = ::testing::TempDir() + "contourlab-locales";
            ::setenv("LOCPATH", folder.c_str(), 1);
            const std::string build = "mkdir -p '" + folder + "' && localedef -i ru_RU -f UTF-8 '" + folder +
                                      "/ru_RU.UTF-8' >/dev/null 2>&1";
            if (!std::setlocale(LC_ALL, "ru_RU.UTF-8") && std::system(build.c_str()) == 0)
                std::setlocale(LC_ALL, "ru_RU.UTF-8");
        }
        const std::lconv* numbers = std::localeconv();
        active_ = numbers && std::string(numbers->decimal_point) == ",";
    }
    ~decimal_comma_locale() { std::setlocale(LC_ALL, "C"); }
    decimal_comma_locale(const decimal_comma_locale&) = delete;
    decimal_comma_locale& operator=(const decimal_comma_locale&) = delete;

    bool active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace contourlab::testing
