/*
 * Wraps POSIX IPv4 TCP sockets for the platform layer: name lookup, connecting under a timeout,
 * and send and receive calls whose failures fold errno into kSocketWouldBlock or kSocketError. A
 * Socket value is the file descriptor itself, cast back by fd_of. tcp_connect runs the connect
 * non-blocking so that poll can apply the timeout, then puts the socket back in blocking mode.
 * Callers may later switch it to non-blocking or give it a receive timeout, and from then on
 * transfer_result reports the resulting EAGAIN as would-block.
 */
#include "platform/platform.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {
namespace {

int fd_of(Socket socket) {
    return static_cast<int>(socket);
}

bool set_blocking(int fd, bool blocking) {
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    // Only O_NONBLOCK is set or cleared; the other status flags read by F_GETFL are written back
    // unchanged.
    return fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

// Waits for a non-blocking connect to finish; true when it succeeded.
bool finish_connect(int fd, int timeout_ms) {
    pollfd p{fd, POLLOUT, 0};
    int ready;
    do {
        ready = poll(&p, 1, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    // A return of 0 is a timeout and a negative one is a poll error; both count as a failed
    // connect.
    if (ready <= 0) return false;
    int error = 0;
    socklen_t size = sizeof error;
    // POLLOUT only says that the attempt has ended. SO_ERROR carries how it ended, for example a
    // refused connection.
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

int64_t transfer_result(ssize_t n) {
    if (n >= 0) return n;
    // EINTR is grouped with would-block so the caller retries instead of giving up. A recv that
    // returns 0 passes through as 0.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? kSocketWouldBlock : kSocketError;
}

} // namespace

bool net_resolve(const std::string& host, uint32_t& address) {
    in_addr dotted{};
    // A dotted address is parsed directly and needs no lookup. Both paths store the address in
    // network byte order.
    if (inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
        address = dotted.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
    // Only the first IPv4 result is used.
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

Socket tcp_connect(uint32_t address, uint16_t port, int timeout_ms) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return kNoSocket;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = address;
    bool connected = set_blocking(fd, false);
    if (connected && connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
        connected = errno == EINPROGRESS && finish_connect(fd, timeout_ms);
    if (!connected || !set_blocking(fd, true)) {
        close(fd);
        return kNoSocket;
    }
    const int one = 1;
    // Nagle's delay is turned off so that small writes go out at once. A failure here is ignored.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

bool socket_set_nonblocking(Socket socket) {
    return set_blocking(fd_of(socket), false);
}

bool socket_set_receive_timeout(Socket socket, int timeout_ms) {
    // For example, 2500 ms becomes 2 s and 500000 µs.
    timeval tv{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    return setsockopt(fd_of(socket), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0;
}

int64_t socket_send(Socket socket, const void* data, size_t size) {
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE.
    return transfer_result(send(fd_of(socket), data, size, MSG_NOSIGNAL));
}

int64_t socket_recv(Socket socket, void* buffer, size_t size) {
    return transfer_result(recv(fd_of(socket), buffer, size, 0));
}

void socket_close(Socket socket) {
    if (socket != kNoSocket) close(fd_of(socket));
}

} // namespace plat
