#include "http/EventServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "http/ResponseWriter.h"

namespace quillora::server::http {

namespace {

constexpr size_t READ_CHUNK = 16 * 1024;
// Bytes read from one socket per wake-up, so one fast sender cannot hold the loop.
constexpr size_t READ_BUDGET = 256 * 1024;
// After a closing answer, what a client still sends is dropped for this long, or this much.
constexpr std::int64_t DRAIN_MS = 2000;
constexpr size_t DRAIN_BYTES = 1024 * 1024;

// The steady clock keeps the time-outs unaffected when the system's wall clock is changed.
std::int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// For a family other than IPv4 or IPv6 the text is empty and port keeps the caller's value. The
// text is also the key of the per-address connection count.
std::string PeerAddress(const sockaddr_storage& ss, int& port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (ss.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&ss);
        inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        port = ntohs(a->sin_port);
    } else if (ss.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&ss);
        inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        port = ntohs(a->sin6_port);
    }
    return text;
}

} // namespace

struct EventServer::Connection {
    Connection(int f, std::uint64_t i, const RequestParser::Limits& limits, const RequestParser::BodyLimit& bodyLimit)
        : fd(f), id(i), parser(limits, bodyLimit)
    {
    }
    enum class Phase { Reading, Working, Writing, Draining };
    int fd;
    std::uint64_t id;
    Loop* loop = nullptr;
    std::string address;
    int port = 0;
    RequestParser parser;
    Phase phase = Phase::Reading;
    std::string pending; // bytes read past the request being worked on
    std::string out;
    size_t written = 0;
    bool closeAfterWrite = false;
    bool peerClosed = false;
    std::int64_t idleSince = 0;
    std::int64_t requestStart = 0;
    std::int64_t lastByte = 0;
    std::int64_t writeStart = 0;
    size_t drained = 0;
    std::uint32_t watched = 0;
};

// One epoll thread and the connections it owns. Only its own thread touches `connections`;
// other threads hand it new connections and finished answers through `mutex` and `wakeFd`.
struct EventServer::Loop {
    int epollFd = -1;
    int wakeFd = -1;
    std::unordered_map<int, std::unique_ptr<Connection>> connections;
    std::atomic<size_t> count {0};
    std::mutex mutex;
    std::vector<std::unique_ptr<Connection>> incoming;
    std::vector<Done> done;
    std::thread thread;
};

// The router is held by reference, so it must outlive this server.
EventServer::EventServer(const Router& router, EventServerOptions options) : router_(router), options_(std::move(options))
{
}

EventServer::~EventServer()
{
    Stop();
    for (auto& loop : loops_)
        if (loop->thread.joinable())
            loop->thread.join();
    if (workers_)
        workers_->Shutdown();
    if (slowWorkers_)
        slowWorkers_->Shutdown();
    for (auto& loop : loops_) {
        for (auto& [fd, c] : loop->connections)
            ::close(fd);
        for (auto& c : loop->incoming)
            ::close(c->fd);
        for (int fd : {loop->epollFd, loop->wakeFd})
            if (fd >= 0)
                ::close(fd);
    }
    for (int fd : {listenFd_, spareFd_})
        if (fd >= 0)
            ::close(fd);
}

int EventServer::Bind(std::string& error)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(options_.port);
    if (int rc = getaddrinfo(options_.host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        error = "cannot resolve " + options_.host + ": " + gai_strerror(rc);
        return -1;
    }
    int lastErrno = 0;
    for (addrinfo* ai = found; ai && listenFd_ < 0; ai = ai->ai_next) {
        int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) {
            lastErrno = errno;
            continue;
        }
        // SO_REUSEADDR only: restarts need not wait for old connections to drain, but a second
        // server on a port in use fails here instead of silently splitting the players.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd, options_.backlog) != 0) {
            lastErrno = errno;
            ::close(fd);
            continue;
        }
        listenFd_ = fd;
    }
    freeaddrinfo(found);
    if (listenFd_ < 0) {
        error = lastErrno == EADDRINUSE ? "port " + port + " on " + options_.host + " is already in use (is another server running?)"
                                        : "cannot listen on " + options_.host + ":" + port + ": " + std::strerror(lastErrno);
        return -1;
    }
    sockaddr_storage ss {};
    socklen_t len = sizeof ss;
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&ss), &len);
    int bound = 0;
    PeerAddress(ss, bound);

    // Kept to be closed when descriptors run out, so the loop can still accept and shed.
    spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // One loop per core: more only add switches while they wait for the one SQLite writer.
    const int loops = options_.loops > 0 ? options_.loops : util::UsableCores();
    for (int i = 0; i < loops; ++i) {
        auto loop = std::make_unique<Loop>();
        loop->epollFd = epoll_create1(EPOLL_CLOEXEC);
        loop->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (loop->epollFd < 0 || loop->wakeFd < 0) {
            error = std::string("cannot start the event loop: ") + std::strerror(errno);
            loops_.push_back(std::move(loop));
            return -1;
        }
        epoll_event ev {};
        ev.events = EPOLLIN;
        ev.data.fd = loop->wakeFd;
        epoll_ctl(loop->epollFd, EPOLL_CTL_ADD, loop->wakeFd, &ev);
        if (i == 0) {
            ev.data.fd = listenFd_;
            epoll_ctl(loop->epollFd, EPOLL_CTL_ADD, listenFd_, &ev);
        }
        loops_.push_back(std::move(loop));
    }
    return bound;
}

bool EventServer::Run()
{
    if (listenFd_ < 0 || loops_.empty())
        return false;
    workers_ = std::make_unique<WorkerPool>(options_.workers, options_.maxQueued);
    slowWorkers_ = std::make_unique<WorkerPool>(options_.slowWorkers, options_.maxSlowQueued);
    for (size_t i = 1; i < loops_.size(); ++i)
        loops_[i]->thread = std::thread([this, &loop = *loops_[i]] { Serve(loop); });
    Serve(*loops_[0]);
    for (auto& loop : loops_)
        if (loop->thread.joinable())
            loop->thread.join();
    // Every loop has stopped: finish the running jobs (their answers go nowhere), then close.
    workers_->Shutdown();
    slowWorkers_->Shutdown();
    for (auto& loop : loops_) {
        std::vector<int> fds;
        for (auto& [fd, c] : loop->connections)
            fds.push_back(fd);
        for (int fd : fds)
            Close(*loop, fd);
    }
    return true;
}

void EventServer::Serve(Loop& loop)
{
    std::vector<epoll_event> events(256);
    std::int64_t lastSweep = NowMs();
    while (!stop_.load()) {
        int n = epoll_wait(loop.epollFd, events.data(), static_cast<int>(events.size()), 100);
        if (n < 0 && errno != EINTR) {
            // A loop that cannot wait any more stops the server rather than orphan its players.
            Stop();
            return;
        }
        for (int i = 0; i < n; ++i) {
            const int fd = events[static_cast<size_t>(i)].data.fd;
            const std::uint32_t what = events[static_cast<size_t>(i)].events;
            if (fd == listenFd_) {
                Accept(loop);
                continue;
            }
            if (fd == loop.wakeFd) {
                std::uint64_t count;
                while (::read(loop.wakeFd, &count, sizeof count) > 0) { }
                DrainDone(loop);
                continue;
            }
            auto it = loop.connections.find(fd);
            if (it == loop.connections.end())
                continue;
            Connection& c = *it->second;
            if (what & EPOLLERR) {
                Close(loop, fd);
                continue;
            }
            if (c.phase == Connection::Phase::Draining) {
                Drain(c);
                continue;
            }
            if ((what & EPOLLOUT) && c.phase == Connection::Phase::Writing) {
                OnWritable(c);
                Pump(loop, fd);
            } else if ((what & (EPOLLIN | EPOLLRDHUP | EPOLLHUP)) && c.phase == Connection::Phase::Reading) {
                OnReadable(c);
            } else if ((what & EPOLLHUP) && loop.connections.count(fd)) {
                Close(loop, fd);
            }
        }
        const std::int64_t now = NowMs();
        if (now - lastSweep >= 100) {
            Sweep(loop, now);
            lastSweep = now;
        }
    }
}

void EventServer::Stop()
{
    stop_.store(true);
    for (auto& loop : loops_)
        if (loop->wakeFd >= 0)
            Wake(*loop);
}

void EventServer::Wake(const Loop& loop)
{
    std::uint64_t one = 1;
    [[maybe_unused]] auto r = ::write(loop.wakeFd, &one, sizeof one);
}

void EventServer::Watch(Connection& c, std::uint32_t events)
{
    if (c.watched == events)
        return;
    epoll_event ev {};
    ev.events = events;
    ev.data.fd = c.fd;
    epoll_ctl(c.loop->epollFd, EPOLL_CTL_MOD, c.fd, &ev);
    c.watched = events;
}

void EventServer::Accept(Loop& loop)
{
    for (;;) {
        sockaddr_storage ss {};
        socklen_t len = sizeof ss;
        int fd = accept4(listenFd_, reinterpret_cast<sockaddr*>(&ss), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if ((errno == EMFILE || errno == ENFILE) && spareFd_ >= 0) {
                // Out of descriptors: make room by dropping the longest-idle connection, or
                // take the newcomer with the spare descriptor and close it at once.
                if (EvictIdle(loop))
                    continue;
                ::close(spareFd_);
                spareFd_ = -1;
                int extra = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (extra >= 0)
                    ::close(extra);
                spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            }
            return;
        }
        if (open_.load() >= options_.maxConnections && !EvictIdle(loop)) {
            ::close(fd);
            continue;
        }
        int port = 0;
        std::string address = PeerAddress(ss, port);
        {
            std::lock_guard lock(addressMutex_);
            size_t& fromAddress = perAddress_[address];
            if (fromAddress >= options_.maxConnectionsPerAddress) {
                static const char busy[] = "HTTP/1.1 429 Too Many Requests\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                [[maybe_unused]] auto r = ::send(fd, busy, sizeof busy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                ::close(fd);
                continue;
            }
            ++fromAddress;
        }
        ++open_;
        int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto c = std::make_unique<Connection>(fd, nextId_++, options_.limits, options_.bodyLimit);
        c->address = std::move(address);
        c->port = port;
        c->idleSince = NowMs();
        // The loop holding the fewest connections takes it.
        Loop* target = &loop;
        for (auto& other : loops_)
            if (other->count.load() < target->count.load())
                target = other.get();
        target->count.fetch_add(1);
        if (target == &loop) {
            Adopt(loop, std::move(c));
        } else {
            {
                std::lock_guard lock(target->mutex);
                target->incoming.push_back(std::move(c));
            }
            Wake(*target);
        }
    }
}

void EventServer::Adopt(Loop& loop, std::unique_ptr<Connection> c)
{
    c->loop = &loop;
    c->watched = EPOLLIN | EPOLLRDHUP;
    epoll_event ev {};
    ev.events = c->watched;
    ev.data.fd = c->fd;
    epoll_ctl(loop.epollFd, EPOLL_CTL_ADD, c->fd, &ev);
    const int fd = c->fd;
    loop.connections.emplace(fd, std::move(c));
}

void EventServer::OnReadable(Connection& c)
{
    char buf[READ_CHUNK];
    size_t total = 0;
    const int fd = c.fd;
    Loop& loop = *c.loop;
    while (total < READ_BUDGET) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n > 0) {
            total += static_cast<size_t>(n);
            Process(c, std::string_view(buf, static_cast<size_t>(n)));
            // A quick request may have been answered already: go on with what followed it.
            Pump(loop, fd);
            // The connection may now be working, writing or gone.
            if (!loop.connections.count(fd) || c.phase != Connection::Phase::Reading)
                return;
            // Half a request: acknowledge at once, so a client that holds its body back until
            // the head is acknowledged (Nagle) does not wait out our delayed acknowledgement.
            if (c.parser.Started()) {
                int one = 1;
                setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
            }
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n < 0 && errno == EINTR)
            continue;
        // The client has closed its side. A request it had begun can never complete (its
        // length lied): answer now rather than at the deadline.
        if (n == 0 && c.parser.HeadDone()) {
            c.peerClosed = true;
            Refuse(c, 400);
        } else {
            Close(loop, fd);
        }
        return;
    }
}

void EventServer::Process(Connection& c, std::string_view data)
{
    const std::int64_t now = NowMs();
    while (!data.empty() && c.phase == Connection::Phase::Reading) {
        const bool wasStarted = c.parser.Started();
        size_t used = c.parser.Feed(data);
        data.remove_prefix(used);
        if (!wasStarted && c.parser.Started())
            c.requestStart = now;
        c.lastByte = now;
        if (c.parser.TakeContinue()) {
            static const char cont[] = "HTTP/1.1 100 Continue\r\n\r\n";
            [[maybe_unused]] auto r = ::send(c.fd, cont, sizeof cont - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        switch (c.parser.GetState()) {
        case RequestParser::State::Incomplete:
            if (used == 0)
                return;
            break;
        case RequestParser::State::Failed:
            Refuse(c, c.parser.ErrorStatus());
            return;
        case RequestParser::State::Complete:
            c.pending.assign(data.data(), data.size());
            StartRequest(c); // may answer, and even close, at once
            return;
        }
    }
}

void EventServer::Pump(Loop& loop, int fd)
{
    // Requests a client sent behind one another, one at a time, without recursion: each may be
    // answered at once.
    for (;;) {
        auto it = loop.connections.find(fd);
        if (it == loop.connections.end())
            return;
        Connection& c = *it->second;
        if (c.phase != Connection::Phase::Reading || c.pending.empty())
            return;
        std::string pending = std::move(c.pending);
        c.pending.clear();
        Process(c, pending);
    }
}

void EventServer::StartRequest(Connection& c)
{
    auto req = std::make_shared<httplib::Request>(std::move(c.parser.Request()));
    const bool keepAlive = c.parser.KeepAlive();
    c.parser.Reset();
    req->remote_addr = c.address;
    req->remote_port = c.port;
    if (options_.inlineLane && options_.inlineLane(*req)) {
        httplib::Response res;
        router_.Dispatch(*req, res);
        Answer(c, ResponseWriter::Serialize(*req, res, keepAlive), keepAlive);
        return;
    }
    c.phase = Connection::Phase::Working;
    // Nothing to read while the request is worked on; a client that went away shows on the write.
    Watch(c, 0);
    const int fd = c.fd;
    const std::uint64_t id = c.id;
    Loop* loop = c.loop;
    auto job = [this, req, keepAlive, fd, id, loop] {
        httplib::Response res;
        router_.Dispatch(*req, res);
        Done d {fd, id, ResponseWriter::Serialize(*req, res, keepAlive), keepAlive};
        {
            std::lock_guard lock(loop->mutex);
            loop->done.push_back(std::move(d));
        }
        Wake(*loop);
    };
    WorkerPool& pool = options_.slowLane && options_.slowLane(*req) ? *slowWorkers_ : *workers_;
    if (!pool.Post(std::move(job))) {
        c.phase = Connection::Phase::Reading;
        Refuse(c, 503);
    }
}

void EventServer::DrainDone(Loop& loop)
{
    std::vector<Done> done;
    std::vector<std::unique_ptr<Connection>> incoming;
    {
        std::lock_guard lock(loop.mutex);
        done.swap(loop.done);
        incoming.swap(loop.incoming);
    }
    for (auto& c : incoming)
        Adopt(loop, std::move(c));
    for (auto& d : done) {
        auto it = loop.connections.find(d.fd);
        // The client may have gone, and its descriptor been reused, while we worked.
        if (it == loop.connections.end() || it->second->id != d.id)
            continue;
        Answer(*it->second, std::move(d.bytes), d.keepAlive);
        Pump(loop, d.fd);
    }
}

// Builds an error answer on the loop thread, without a worker. The connection is not kept alive
// and its pending bytes are dropped, because after a failed or unfinished request the start of the
// next one is unknown.
void EventServer::Refuse(Connection& c, int status)
{
    httplib::Request req = std::move(c.parser.Request());
    req.remote_addr = c.address;
    httplib::Response res;
    res.status = status;
    router_.Refuse(req, res);
    c.parser.Reset();
    c.pending.clear();
    Answer(c, ResponseWriter::Serialize(req, res, false), false);
}

// Tries to send at once; epoll is asked for EPOLLOUT only if the socket's buffer fills. c may be
// gone on return.
void EventServer::Answer(Connection& c, std::string bytes, bool keepAlive)
{
    c.phase = Connection::Phase::Writing;
    c.out = std::move(bytes);
    c.written = 0;
    c.closeAfterWrite = !keepAlive || c.peerClosed;
    c.writeStart = NowMs();
    Write(c);
}

void EventServer::OnWritable(Connection& c)
{
    Write(c);
}

void EventServer::Write(Connection& c)
{
    const int fd = c.fd;
    while (c.written < c.out.size()) {
        ssize_t n = ::send(fd, c.out.data() + c.written, c.out.size() - c.written, MSG_NOSIGNAL);
        if (n > 0) {
            c.written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            Watch(c, EPOLLOUT);
            return;
        }
        Close(*c.loop, fd);
        return;
    }
    if (c.closeAfterWrite) {
        // Closing with unread bytes would reset the connection and could destroy the answer
        // before the client reads it (a refused body): end our side, then read and drop what
        // the client still sends for a moment.
        ::shutdown(fd, SHUT_WR);
        if (c.peerClosed) {
            Close(*c.loop, fd);
            return;
        }
        c.phase = Connection::Phase::Draining;
        c.writeStart = NowMs();
        Watch(c, EPOLLIN | EPOLLRDHUP);
        return;
    }
    // Small answers keep their buffer for the next one; a large one gives its memory back.
    c.out.clear();
    if (c.out.capacity() > 64 * 1024)
        c.out.shrink_to_fit();
    c.phase = Connection::Phase::Reading;
    c.idleSince = NowMs();
    c.requestStart = 0;
    Watch(c, EPOLLIN | EPOLLRDHUP);
    // What the client sent behind this request is taken up by the caller (Pump).
}

void EventServer::Drain(Connection& c)
{
    char buf[READ_CHUNK];
    for (;;) {
        ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n > 0 && (c.drained += static_cast<size_t>(n)) < DRAIN_BYTES)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        Close(*c.loop, c.fd); // the client's end, an error, or enough dropped
        return;
    }
}

void EventServer::Close(Loop& loop, int fd)
{
    auto it = loop.connections.find(fd);
    if (it == loop.connections.end())
        return;
    {
        std::lock_guard lock(addressMutex_);
        auto pa = perAddress_.find(it->second->address);
        if (pa != perAddress_.end() && --pa->second == 0)
            perAddress_.erase(pa);
    }
    epoll_ctl(loop.epollFd, EPOLL_CTL_DEL, fd, nullptr);
    ::close(fd);
    loop.connections.erase(it);
    loop.count.fetch_sub(1);
    --open_;
}

bool EventServer::EvictIdle(Loop& loop)
{
    // Only the accepting loop's own connections: the others belong to other threads.
    int oldest = -1;
    std::int64_t since = 0;
    for (auto& [fd, c] : loop.connections)
        if (c->phase == Connection::Phase::Reading && !c->parser.Started() && (oldest < 0 || c->idleSince < since)) {
            oldest = fd;
            since = c->idleSince;
        }
    if (oldest < 0)
        return false;
    Close(loop, oldest);
    return true;
}

void EventServer::Sweep(Loop& loop, std::int64_t now)
{
    // Under load every loop sheds what was idle past the short time-out when the load was
    // seen, whichever loop saw it: the longest-idle connections go first, on every loop.
    if (open_.load() > options_.busyConnections) {
        const std::int64_t before = now - options_.busyIdleTimeoutMs;
        std::int64_t seen = shedIdleBefore_.load();
        while (seen < before && !shedIdleBefore_.compare_exchange_weak(seen, before)) { }
    }
    const std::int64_t idleCutoff = std::max(now - options_.idleTimeoutMs, shedIdleBefore_.load());
    std::vector<int> close;
    std::vector<int> late;
    for (auto& [fd, c] : loop.connections) {
        switch (c->phase) {
        case Connection::Phase::Reading:
            if (!c->parser.Started()) {
                if (c->idleSince < idleCutoff)
                    close.push_back(fd);
            } else if (now - c->requestStart > options_.requestDeadlineMs || now - c->lastByte > options_.stallTimeoutMs) {
                late.push_back(fd);
            }
            break;
        case Connection::Phase::Writing:
            if (now - c->writeStart > options_.writeTimeoutMs)
                close.push_back(fd);
            break;
        case Connection::Phase::Draining:
            if (now - c->writeStart > DRAIN_MS)
                close.push_back(fd);
            break;
        case Connection::Phase::Working:
            break;
        }
    }
    for (int fd : close)
        Close(loop, fd);
    for (int fd : late)
        if (auto it = loop.connections.find(fd); it != loop.connections.end())
            Refuse(*it->second, 408);
}

} // namespace quillora::server::http
