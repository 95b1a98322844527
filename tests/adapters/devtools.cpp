// SPDX-License-Identifier: MIT
/*
 * devtools.cpp: headless Chromium over its DevTools pipe, and a file server
 * for its page (devtools.h).
 */
#include "devtools.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace devtools {

namespace {

/* Writes all of it; false when the other side has gone. */
bool writeAll(int fd, const std::string& data) {
    // A pipe or socket may take only part of the data in one write, so the loop carries on from
    // what was taken until nothing is left; empty data succeeds without a write.
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n <= 0) {
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Chooses by the name's ending, with the length tested first because name.size() - n would wrap
// around for a name shorter than the suffix.
const char* contentType(const std::string& name) {
    const auto ends = [&](const char* suffix) {
        const size_t n = std::strlen(suffix);
        return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
    };
    // Browsers compile WebAssembly while it streams in only when it comes as application/wasm, and
    // refuse module scripts without a JavaScript type.
    return ends(".html")   ? "text/html"
           : ends(".js")   ? "text/javascript"
           : ends(".wasm") ? "application/wasm"
                           : "application/octet-stream";
}

/* A request's file: one name of letters, digits, '.', '_' and '-' in the
 * served folder, never a path out of it. */
bool plainName(const std::string& name) {
    // Refusing a leading dot rules out "." and ".." as well as hidden files; the loop below rules
    // out '/'.
    if (name.empty() || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        // isalnum is undefined for negative values, which a plain char above 127 can be, hence the
        // cast.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) {
            return false;
        }
    }
    return true;
}

}  // namespace

FileServer::FileServer(const std::string& folder) : folder_(folder) {
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname then reports; on a failure port_
    // stays 0 and no thread starts.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(socket_, 16) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
        while (!stopping_) {
            pollfd ready{socket_, POLLIN, 0};
            // The wait ends every 100 ms so that the loop sees stopping_ even when no client
            // comes. Clients are served one after another on this thread.
            if (poll(&ready, 1, 100) == 1) {
                const int client = accept(socket_, nullptr, nullptr);
                if (client >= 0) {
                    serve(client);
                    close(client);
                }
            }
        }
    });
}

FileServer::~FileServer() {
    // The thread uses socket_ until it ends, so it is told to stop and joined before the socket is
    // closed.
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    if (socket_ >= 0) {
        close(socket_);
    }
}

void FileServer::serve(int client) const {
    std::string request;
    char chunk[4096];
    // Reads up to the blank line that ends the headers, or 64 KiB. A client silent for two seconds
    // is dropped, since it would hold up the ones behind it.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd ready{client, POLLIN, 0};
        if (poll(&ready, 1, 2000) != 1) {
            return;
        }
        const ssize_t n = read(client, chunk, sizeof chunk);
        if (n <= 0) {
            return;
        }
        request.append(chunk, size_t(n));
    }
    std::string method, target;
    std::istringstream(request) >> method >> target;
    // For "/page.html?x=1" the '?' is at 10, so nine characters from 1 give "page.html". Without a
    // '?', npos - 1 is still larger than any name and the whole rest is taken.
    const std::string name = target.size() > 1 ? target.substr(1, target.find('?') - 1) : "";
    std::ifstream file(folder_ + "/" + name, std::ios::binary);
    if (method != "GET" || !plainName(name) || !file) {
        writeAll(client,
                 "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    const std::string body((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    writeAll(client, "HTTP/1.1 200 OK\r\nContent-Type: " + std::string(contentType(name)) +
                         "\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nConnection: close\r\n\r\n" + body);
}

Browser::Browser(const std::string& program) {
    char profile[] = "/tmp/devtools-profileXXXXXX";
    int commands[2], answers[2];
    if (mkdtemp(profile) == nullptr || pipe(commands) != 0 || pipe(answers) != 0) {
        return;
    }
    profile_ = profile;
    std::vector<std::string> args = {
        program, "--headless", "--disable-gpu", "--disable-background-networking",
        "--disable-component-update", "--disable-sync", "--no-first-run",
        /* WebGL on the CPU, for the test's own page. */
        "--enable-unsafe-swiftshader", "--user-data-dir=" + profile_, "--remote-debugging-pipe"};
    /* Chromium refuses to run as root inside its sandbox. */
    if (geteuid() == 0) {
        args.push_back("--no-sandbox");
    }
    // argv points into the strings of args, so args must not change from here until execvp.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(commands[0], 3);
        dup2(answers[1], 4);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // With pipes on 3, 4 and 5, 6, the child keeps 3 and 4 and closes 5, 6 and the /dev/null
        // descriptor. A write end of the command pipe left open here would keep Chromium from ever
        // seeing that pipe end.
        for (int fd : {commands[0], commands[1], answers[0], answers[1], quiet}) {
            if (fd > 4) {
                close(fd);
            }
        }
        execvp(argv[0], argv.data());
        // _exit leaves out the parent's exit handlers and buffered output, which the forked child
        // holds copies of.
        _exit(127);
    }
    // With the child's ends closed here, a read of answers_ reports the end once Chromium has
    // gone.
    close(commands[0]);
    close(answers[1]);
    commands_ = commands[1];
    answers_ = answers[0];
    if (pid_ < 0) {
        return;
    }
    // These two go to the browser itself, as there is no session yet; the session id they lead to
    // is what addresses later commands to the page.
    const std::string target =
        field(send("Target.createTarget", R"({"url":"about:blank"})", false), "targetId");
    session_ = field(
        send("Target.attachToTarget", R"({"targetId":")" + target + R"(","flatten":true})", false),
        "sessionId");
    // Without a session the page can't be driven, so the child is killed and reaped, and pid_ goes
    // back to -1 for started() and the destructor.
    if (session_.empty()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

Browser::~Browser() {
    if (commands_ >= 0) {
        close(commands_);
    }
    if (answers_ >= 0) {
        close(answers_);
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Gives Chromium up to 50 waits of 100 ms, five seconds, to end by itself.
        for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) {
            usleep(100000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // Removed only after the process has been waited for, as it writes there while it runs. The
    // error_code form reports a failure without throwing out of the destructor.
    if (!profile_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(profile_, ignored);
    }
}

bool Browser::readMessage(std::string* message, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // The buffer is searched before the clock is read, so a message already complete is
        // returned even with no time left. One read may bring several messages or a piece of one;
        // what follows the first NUL stays for the next call.
        const size_t end = buffered_.find('\0');
        if (end != std::string::npos) {
            *message = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return true;
        }
        // Worked out anew each round, so a message arriving in pieces can't stretch the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{answers_, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) != 1) {
            return false;
        }
        char chunk[65536];
        const ssize_t n = read(answers_, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        buffered_.append(chunk, size_t(n));
    }
}

void Browser::keep(const std::string& message) {
    if (message.find(R"("method":"Runtime.consoleAPICalled")") != std::string::npos) {
        // Takes the event's first string "value": a line logged with several arguments keeps only
        // its first string, and one with none adds "".
        console_.push_back(field(message, "value"));
    }
}

std::string Browser::send(const std::string& method, const std::string& params, bool toPage) {
    const int id = ++nextId_;
    std::string command =
        R"({"id":)" + std::to_string(id) + R"(,"method":")" + method + R"(","params":)" + params;
    if (toPage) {
        command += R"(,"sessionId":")" + session_ + "\"";
    }
    command += "}";
    command.push_back('\0');
    if (!writeAll(commands_, command)) {
        return "";
    }
    // The comma keeps id 1 from matching an answer to 10. The match relies on Chromium writing the
    // id first.
    const std::string answer = R"({"id":)" + std::to_string(id) + ",";
    std::string message;
    // The 30 seconds start afresh with each message, so events arriving meanwhile lengthen the
    // wait. Messages that aren't the answer go to keep(), which retains console lines alone.
    while (readMessage(&message, 30.0)) {
        if (message.compare(0, answer.size(), answer) == 0) {
            return message;
        }
        keep(message);
    }
    return "";
}

std::string Browser::call(const std::string& method, const std::string& params) {
    return send(method, params, true);
}

std::vector<std::string> Browser::console() {
    std::string message;
    while (readMessage(&message, 0.0)) {
        keep(message);
    }
    // console_ is never emptied, so each call returns the earlier lines again along with the new
    // ones.
    return console_;
}

std::string field(const std::string& json, const std::string& name) {
    // The key includes the value's opening quote, so a number or object under the same name is
    // passed over. The first match counts, however deeply nested.
    const std::string key = "\"" + name + "\":\"";
    size_t i = json.find(key);
    if (i == std::string::npos) {
        return "";
    }
    std::string text;
    for (i += key.size(); i < json.size() && json[i] != '"'; ++i) {
        if (json[i] != '\\' || i + 1 == json.size()) {
            text.push_back(json[i]);
            continue;
        }
        const char escaped = json[++i];
        if (escaped == 'u' && i + 4 < json.size()) {
            text.push_back(char(std::strtol(json.substr(i + 1, 4).c_str(), nullptr, 16)));
            i += 4;
        } else {
            text.push_back(escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped);
        }
    }
    return text;
}

std::string unbase64(const std::string& text) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const size_t value = alphabet.find(c);
        // Skips the '=' padding and line breaks.
        if (value == std::string::npos) {
            continue;
        }
        bits = (bits << 6) | unsigned(value);
        count += 6;
        // "SGk=" brings 6, then 12 bits: the top eight give 'H' and 4 remain. The third letter
        // makes 10, giving 'i', and the last 2 bits are dropped as padding.
        if (count >= 8) {
            count -= 8;
            bytes.push_back(char((bits >> count) & 0xff));
        }
    }
    return bytes;
}

}  // namespace devtools
