// SPDX-License-Identifier: MIT
/*
 * devtools.h: headless Chromium driven through its DevTools protocol over
 * the pipe it offers (--remote-debugging-pipe: commands in on descriptor 3,
 * answers and events out on 4, each a JSON text ended by a NUL byte), and
 * a small file server for the page it loads. For the browser's end-to-end
 * test; POSIX only. The JSON read here is Chromium's own answers, so a
 * field is found by its name rather than parsed as a whole.
 */
#ifndef TESTS_ADAPTERS_DEVTOOLS_H
#define TESTS_ADAPTERS_DEVTOOLS_H

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace devtools {

/* Serves the files of one folder over HTTP on 127.0.0.1, on a port of its
 * own, until destroyed. */
class FileServer {
public:
    explicit FileServer(const std::string& folder);
    ~FileServer();
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;
    int port() const {
        return port_;
    }

private:
    void serve(int client) const;
    std::string folder_;
    int socket_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

/* One headless Chromium with a page of its own. */
class Browser {
public:
    /* Starts Chromium with the flags a closed network and a fresh profile
     * need; started() says whether it runs. */
    explicit Browser(const std::string& program);
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;
    bool started() const {
        return pid_ > 0;
    }

    /* Sends a command to the page (its params a JSON object) and returns
     * the answer's text, or "" when Chromium said nothing in time. Events
     * that come meanwhile are kept. */
    std::string call(const std::string& method, const std::string& params = "{}");
    /* The console lines the page has written so far. */
    std::vector<std::string> console();

private:
    std::string send(const std::string& method, const std::string& params, bool toPage);
    bool readMessage(std::string* message, double seconds);
    void keep(const std::string& message);

    pid_t pid_ = -1;
    int commands_ = -1, answers_ = -1;
    int nextId_ = 0;
    std::string session_, buffered_, profile_;
    std::vector<std::string> console_;
};

/* The text of a string field of a JSON text, its escapes undone (as far
 * as Chromium writes them for the ASCII it sends back); "" when absent. */
std::string field(const std::string& json, const std::string& name);
/* Base64 undone. */
std::string unbase64(const std::string& text);

}  // namespace devtools

#endif
