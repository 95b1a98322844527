// SPDX-License-Identifier: MIT
/*
 * example_output.h: an example program run as its users run it, its
 * standard output (lines of "name value" it writes as what it shows
 * changes) kept in a file the test reads back. For the end-to-end tests of
 * the examples; relies on viewer_process for the child and xdriver for
 * waiting with a deadline.
 */
#ifndef TESTS_ADAPTERS_EXAMPLE_OUTPUT_H
#define TESTS_ADAPTERS_EXAMPLE_OUTPUT_H

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "viewer_process.h"
#include "xdriver.h"

class ExampleOutput {
public:
    /* Starts the program with its standard output in a fresh file. */
    explicit ExampleOutput(const std::string& program) {
        char name[] = "/tmp/example-outputXXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) {
            close(fd);
            file_ = name;
            pid_ = viewerprocess::start({"/bin/sh", "-c", "exec \"$0\" >\"$1\"", program, file_},
                                        "/tmp", "");
        }
    }
    ~ExampleOutput() {
        viewerprocess::stop(pid_);
        if (!file_.empty()) {
            std::remove(file_.c_str());
        }
    }
    ExampleOutput(const ExampleOutput&) = delete;
    ExampleOutput& operator=(const ExampleOutput&) = delete;

    bool started() const {
        return pid_ > 0;
    }

    /* The values of every line written so far that starts with "name ",
     * oldest first. */
    std::vector<std::string> values(const std::string& name) const {
        std::vector<std::string> found;
        std::ifstream in(file_);
        const std::string prefix = name + " ";
        for (std::string line; std::getline(in, line);) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(line.substr(prefix.size()));
            }
        }
        return found;
    }
    /* The last lines written, for a failure's message. */
    std::string tail(size_t count) const {
        std::vector<std::string> lines;
        std::ifstream in(file_);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line.substr(0, 60));
        }
        std::string text;
        for (size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
            text += "\n  " + lines[i];
        }
        return text;
    }
    /* The last value written for the name; "" when none. */
    std::string last(const std::string& name) const {
        const std::vector<std::string> all = values(name);
        return all.empty() ? "" : all.back();
    }
    /* Waits until the last value written for the name is `value`. */
    bool waitFor(const std::string& name, const std::string& value, double seconds = 10.0) const {
        return xdriver::waitFor([&] { return last(name) == value; }, seconds);
    }

private:
    std::string file_;
    pid_t pid_ = -1;
};

#endif
