// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for an engine that answers data (a search API): a small HTTP server on
// 127.0.0.1 in threads of its own, so that it answers while the test waits for a process
// or runs an event loop. Each request is given to the test's answer function, which says
// what to send back (status, headers, body), after how long, or to close without an answer.
// It keeps every request (method, target, headers, body, when it came) and the most
// requests it ever had under way at once.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ApiStandIn {
public:
    struct Request {
        std::string method;
        std::string target;                         // path and query, as sent
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
        std::chrono::steady_clock::time_point at;
    };
    struct Response {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::pair<std::string, std::string>> headers = {};
        std::string body = {};
        std::chrono::milliseconds delay{0};
        bool drop = false; // close without an answer
    };
    using Answer = std::function<Response(const Request&)>;

    // Binding loopback port 0 lets the kernel pick a free port, read back by getsockname; the
    // acceptor starts only once port_ is known.
    explicit ApiStandIn(Answer answer) : answer_(std::move(answer)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    // stop_ ends the accept loop and cuts short any worker's reading or delay within a few tens of
    // milliseconds. The acceptor is joined first so no worker is added after the swap, and the
    // workers are joined outside the lock because Serve takes mutex_ to record its request.
    ~ApiStandIn() {
        stop_ = true;
        acceptor_.join();
        ::close(listener_);
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
    }
    ApiStandIn(const ApiStandIn&) = delete;
    ApiStandIn& operator=(const ApiStandIn&) = delete;

    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }

    // A copy taken under the lock, so the test can read it while workers are still appending.
    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Counts requests from when they are fully read until their reply is sent, delay included.
    int MostAtOnce() const { return mostAtOnce_; }

    // The value of key in a query or form text, percent-decoded ('+' is a space).
    static std::string QueryValue(const std::string& target, const std::string& key) {
        // Without '?' the whole text is read as pairs, e.g. a form body. For "/s?q=a+b&x=1" and
        // key q the first pair "q=a+b" gives "a b"; a key with no '=' gives "", an absent key
        // gives "".
        const std::size_t query = target.find('?');
        const std::string text = query == std::string::npos ? target : target.substr(query + 1);
        std::size_t at = 0;
        while (at <= text.size()) {
            const std::size_t end = std::min(text.find('&', at), text.size());
            const std::string pair = text.substr(at, end - at);
            const std::size_t equals = pair.find('=');
            if (pair.substr(0, equals) == key) {
                return Decoded(equals == std::string::npos ? "" : pair.substr(equals + 1));
            }
            at = end + 1;
        }
        return {};
    }
    static std::string Decoded(const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Needs two characters after '%': "%41" gives 'A', while "a%4" is kept as it is.
            if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i] == '+' ? ' ' : text[i];
            }
        }
        return out;
    }

private:
    // The 20 ms poll lets the loop see stop_; each accepted connection gets its own thread, so the
    // answer function may run on several threads at once.
    void Accept() {
        while (!stop_) {
            pollfd ready{listener_, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) {
                continue;
            }
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) {
                continue;
            }
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, connection] { Serve(connection); });
        }
    }

    void Serve(int connection) {
        std::string bytes;
        char buffer[4096];
        std::size_t headEnd = std::string::npos;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::size_t wanted = 0;
        while (std::chrono::steady_clock::now() < deadline && !stop_) {
            pollfd ready{connection, POLLIN, 0};
            if (::poll(&ready, 1, 20) <= 0) {
                continue;
            }
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
            if (headEnd == std::string::npos &&
                (headEnd = bytes.find("\r\n\r\n")) != std::string::npos) {
                // For a head ending at offset 100 and Content-Length 5, wanted is 100 + 4 + 5 =
                // 109 bytes.
                wanted = headEnd + 4 + ContentLength(bytes.substr(0, headEnd));
            }
            if (headEnd != std::string::npos && bytes.size() >= wanted) {
                break;
            }
        }
        if (headEnd == std::string::npos) {
            ::close(connection);
            return;
        }
        // compare_exchange_weak reloads most on failure, so the loop raises mostAtOnce_ to now
        // only while now is larger.
        const int now = ++atOnce_;
        int most = mostAtOnce_;
        while (now > most && !mostAtOnce_.compare_exchange_weak(most, now)) {
        }
        Request request = Parse(bytes.substr(0, headEnd));
        request.body = bytes.substr(headEnd + 4);
        request.at = std::chrono::steady_clock::now();
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        const Response response = answer_(request);
        const auto until = std::chrono::steady_clock::now() + response.delay;
        // Sleeping in 10 ms steps lets the destructor's stop_ end a long delay early.
        while (std::chrono::steady_clock::now() < until && !stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!response.drop) {
            // Content-Length and Connection: close are always written, so answer functions need
            // not add them; one request per connection.
            std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " +
                              response.reason +
                              "\r\nContent-Length: " + std::to_string(response.body.size()) +
                              "\r\nConnection: close\r\n";
            for (const auto& [name, value] : response.headers) {
                out += name + ": " + value + "\r\n";
            }
            out += "\r\n" + response.body;
            std::size_t sent = 0;
            while (sent < out.size()) {
                // MSG_NOSIGNAL makes a client that hung up give an error return instead of
                // SIGPIPE.
                const ssize_t n =
                    ::send(connection, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<std::size_t>(n);
            }
        }
        --atOnce_;
        ::shutdown(connection, SHUT_RDWR);
        ::close(connection);
    }

    // Matching after "\r\n" keeps the request line out; 17 is the length of "\r\ncontent-length:",
    // and stoul skips the spaces before the number. No header gives 0.
    static std::size_t ContentLength(const std::string& head) {
        std::string lower = head;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::size_t at = lower.find("\r\ncontent-length:");
        return at == std::string::npos ? 0 : std::stoul(lower.substr(at + 17));
    }

    // The request line splits at its first and last space: "GET /a?b HTTP/1.1" gives method GET
    // and target /a?b. Header lines without a colon are skipped, and a repeated name keeps its
    // last value.
    static Request Parse(const std::string& head) {
        Request request;
        std::size_t end = head.find("\r\n");
        const std::string first = head.substr(0, end);
        const std::size_t space = first.find(' ');
        request.method = first.substr(0, space);
        request.target = first.substr(space + 1, first.rfind(' ') - space - 1);
        while (end != std::string::npos) {
            const std::size_t start = end + 2;
            end = head.find("\r\n", start);
            const std::string line =
                head.substr(start, end == std::string::npos ? end : end - start);
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos) {
                continue;
            }
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::size_t value = colon + 1;
            while (value < line.size() && line[value] == ' ') {
                ++value;
            }
            request.headers[name] = line.substr(value);
        }
        return request;
    }

    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> atOnce_{0};
    std::atomic<int> mostAtOnce_{0};
    std::thread acceptor_;
    // Guards workers_ and requests_; mutable so Requests can lock it while const.
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<Request> requests_;
};

// The answers of the MediaWiki search API as the stand-ins give them.
inline std::string MediaWikiHits(long long hits, const std::string& extra = {}) {
    // extra lands inside searchinfo after totalhits, so it must begin with a comma; hits 3 with no
    // extra gives {"batchcomplete":true,"query":{"searchinfo":{"totalhits":3},"search":[]}}.
    return R"({"batchcomplete":true,"query":{"searchinfo":{"totalhits":)" + std::to_string(hits) +
           extra + R"(},"search":[]}})";
}
