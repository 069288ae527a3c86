// Fatal-signal handling. Everything after the signal arrives uses async-signal-safe calls only.
#include "platform/platform.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

namespace plat {
namespace {

// Set by crash_install and read only by the handler; while it is null the handler skips the report
// and just ends the process with the signal.
CrashReporter g_reporter = nullptr;
// The first fatal signal flips this to true and reports; a signal that arrives while a report is
// running, or in another thread, finds it already set and goes straight to the default action.
std::atomic<bool> g_in_handler{false};
// Alternate signal stack, so the handler can still run when the fault is a stack overflow and the
// normal stack is exhausted.
alignas(16) char g_alt_stack[256 * 1024];
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Reads lowercase hex digits only, advancing p past them and stopping at the first other
// character; with no digits it returns 0 and leaves p unchanged.
uint64_t parse_hex(const char*& p, const char* end) {
    uint64_t v = 0;
    while (p < end) {
        const char c = *p;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            break;
        v = v * 16 + static_cast<uint64_t>(d);
        ++p;
    }
    return v;
}

// One line of /proc/self/maps: "start-end perms offset dev inode   path".
bool match_mapping(const char* line, const char* end, uint64_t address, CrashFault& fault) {
    const char* p = line;
    const uint64_t start = parse_hex(p, end);
    if (p >= end || *p++ != '-') return false;
    const uint64_t stop = parse_hex(p, end);
    // The end address is exclusive, so a fault exactly at stop belongs to the next mapping.
    if (address < start || address >= stop) return false;
    // The first pass skips the spaces and the perms field; the second skips only spaces, leaving p
    // on the offset.
    for (int field = 0; field < 2 && p < end; ++field) { // skip perms, then reach offset
        while (p < end && *p == ' ') ++p;
        if (field == 0)
            while (p < end && *p != ' ') ++p;
    }
    const uint64_t offset = parse_hex(p, end);
    for (int field = 0; field < 2 && p < end; ++field) { // dev, inode
        while (p < end && *p == ' ') ++p;
        while (p < end && *p != ' ') ++p;
    }
    while (p < end && *p == ' ') ++p;
    // Whatever remains is the path; it is empty for anonymous mappings, and an empty or oversized
    // path leaves the "?" set by find_module.
    const size_t length = static_cast<size_t>(end - p);
    if (length > 0 && length < sizeof fault.module) {
        std::memcpy(fault.module, p, length);
        fault.module[length] = 0;
    }
    // Example: line "00400000-00452000 r-xp 00001000 ..." with address 0x401234 gives 0x401234 -
    // 0x400000 + 0x1000 = 0x2234.
    fault.module_offset = address - start + offset;
    return true;
}

// Reads the maps file in chunks with plain open/read, matching each complete line; the buffer is
// static rather than on the alternate stack, and only the guarded handler calls this.
void find_module(uint64_t address, CrashFault& fault) {
    // Fallback when the file cannot be opened or no mapping holds the address: module "?" and the
    // raw address as offset.
    std::memcpy(fault.module, "?", 2);
    fault.module_offset = address;
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    static char buffer[8192];
    size_t filled = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer + filled, sizeof buffer - filled);
        if (n <= 0) break;
        filled += static_cast<size_t>(n);
        size_t start = 0;
        for (size_t i = 0; i < filled; ++i) {
            if (buffer[i] != '\n') continue;
            if (match_mapping(buffer + start, buffer + i, address, fault)) {
                ::close(fd);
                return;
            }
            start = i + 1;
        }
        // Moves the unfinished last line to the front so the next read completes it.
        std::memmove(buffer, buffer + start, filled - start);
        filled -= start;
        if (filled == sizeof buffer) filled = 0; // a line longer than the buffer: drop it
    }
    ::close(fd);
}

// The signal stays blocked while this runs, so the raise at the end is delivered only after
// return, when the default action is already restored.
void on_fatal_signal(int signal, siginfo_t* info, void* context) {
    if (!g_in_handler.exchange(true) && g_reporter) {
        CrashFault fault{};
        fault.code = static_cast<uint32_t>(signal);
#if defined(__x86_64__)
        const auto* uc = static_cast<const ucontext_t*>(context);
        // On x86-64 the reported address is the saved instruction pointer and REG_ERR holds the
        // page-fault error code; elsewhere the faulting data address stands in and the error code
        // is 0.
        fault.address = static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_RIP]);
        const auto error = static_cast<uint64_t>(uc->uc_mcontext.gregs[REG_ERR]);
#else
        (void)context;
        fault.address = reinterpret_cast<uint64_t>(info->si_addr);
        const uint64_t error = 0;
#endif
        if (signal == SIGSEGV || signal == SIGBUS) {
            fault.access_address = reinterpret_cast<uint64_t>(info->si_addr);
            // Error-code bit 4 (instruction fetch) gives 8 and takes precedence over bit 1
            // (write), which gives 1; otherwise 0.
            fault.access_kind = (error & 16) ? 8 : (error & 2) ? 1 : 0;
        }
        find_module(fault.address, fault);
        g_reporter(fault);
    }
    // End the process with the signal itself, so that whoever started it sees the crash.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void crash_install(CrashReporter reporter) {
    g_reporter = reporter;
    stack_t stack{};
    stack.ss_sp = g_alt_stack;
    stack.ss_size = sizeof g_alt_stack;
    // sigaltstack applies only to the calling thread, so handlers in other threads run on their
    // own stacks.
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    // No SA_RESETHAND: the handler itself restores the default action before re-raising.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaction(s, &action, nullptr);
}

// Loops over partial writes; any open error, zero-length or failed write, or close error gives
// false.
bool crash_write_file(const char* native_path, const char* data, size_t size) {
    const int fd = ::open(native_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) {
            ok = false;
            break;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}

// Writes straight to descriptor 2 in a loop and gives up silently on the first failed write.
void crash_write_stderr(const char* text) {
    size_t size = std::strlen(text);
    while (size > 0) {
        const ssize_t n = ::write(2, text, size);
        if (n <= 0) return;
        text += n;
        size -= static_cast<size_t>(n);
    }
}

} // namespace plat
