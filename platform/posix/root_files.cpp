// The computer's disk over POSIX. Every operation walks from the root with directory descriptors,
// opening each folder below it with O_NOFOLLOW, and ends with an *at call on the last name: no
// symbolic link, even one put there meanwhile, leads it outside the root. Recursive walks hold
// one or two descriptors per level and never build a host path, so depth is no limit but theirs.
#include "platform/platform.h"

#include "common/cp1251.h"
#include "platform/internal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {
namespace {

using internal::no_eintr;

std::atomic<bool> fake_cross_device{false};

// An owned descriptor.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { close(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // False when there was nothing to close or the close reported an error (data that did not
    // reach the disk). Not retried on EINTR: Linux has closed the descriptor by then.
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return fd >= 0 && ::close(fd) == 0;
    }

  private:
    int fd_ = -1;
};

Fd open_at(int dir, const std::string& name, int flags, mode_t mode = 0) {
    return Fd(no_eintr([&] { return ::openat(dir, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode); }));
}

Fd open_folder_at(int dir, const std::string& name) {
    return open_at(dir, name, O_RDONLY | O_DIRECTORY);
}

// The entry's own status: a link is a link.
bool stat_at(int dir, const std::string& name, struct stat& st) {
    return no_eintr([&] { return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW); }) == 0;
}

bool unlink_at(int dir, const std::string& name, int flags) {
    return no_eintr([&] { return ::unlinkat(dir, name.c_str(), flags); }) == 0;
}

bool same_entry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The host names of `rel`'s components (when `parts` is given); false when one is refused.
bool split_rel(std::string_view rel, std::vector<std::string>* parts) {
    if (rel.size() >= kMaxPath) return false; // even the shortest root leaves less room
    if (rel.empty()) return true;
    for (size_t start = 0;;) {
        const size_t end = std::min(rel.find('\\', start), rel.size());
        const std::string_view name = rel.substr(start, end - start);
        if (name.empty() || name == "." || name == "..") return false;
        for (const unsigned char c : name)
            if (c < 0x20 || c == '/') return false;
        if (parts) parts->push_back(cp1251::to_utf8(name));
        if (end == rel.size()) return true;
        start = end + 1;
    }
}

// The folder holding an entry, and the entry's host name ("" for the root itself).
struct Place {
    Fd dir;
    std::string name;
};

bool locate(const std::string& root, std::string_view rel, Place& out) {
    std::vector<std::string> parts;
    if (root.empty() || !split_rel(rel, &parts)) return false;
    const size_t joined = root.size() + (rel.empty() ? 0 : rel.size() + (root.back() == '\\' ? 0 : 1));
    if (joined > kMaxPath) return false;
    // The root itself may be reached through links; nothing below it is.
    Fd dir(no_eintr([&] { return ::open(native_path(root).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    for (size_t i = 0; dir && i + 1 < parts.size(); ++i) dir = open_folder_at(dir.get(), parts[i]);
    if (!dir) return false;
    out.dir = std::move(dir);
    out.name = parts.empty() ? std::string() : std::move(parts.back());
    return true;
}

// As locate, for operations on an entry below the root (never the root itself).
bool locate_entry(const std::string& root, std::string_view rel, Place& out) {
    return locate(root, rel, out) && !out.name.empty();
}

Fd open_folder(const std::string& root, std::string_view rel) {
    Place place;
    if (!locate(root, rel, place)) return Fd();
    return place.name.empty() ? std::move(place.dir) : open_folder_at(place.dir.get(), place.name);
}

std::string_view last_name(std::string_view rel) {
    const size_t cut = rel.rfind('\\');
    return cut == std::string_view::npos ? rel : rel.substr(cut + 1);
}

// A folder entry as the walks see it.
struct Item {
    std::string native;
    std::string name; // CP1251; "" when it cannot be named below the root
    struct stat st {};
};

// The CP1251 name of a host name that can be addressed as a `rel` component.
bool nameable(std::string_view native, std::string& name) {
    if (native.find('\\') != std::string_view::npos || !cp1251::from_utf8_strict(native, name)) return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Calls `visit` with each entry of a folder but "." and ".." (with its own status, not a link's
// target's) until it returns false. False when the folder cannot be read.
template <class Visit>
bool each_entry(int folder, Visit&& visit) {
    const int copy = no_eintr([&] { return ::fcntl(folder, F_DUPFD_CLOEXEC, 0); });
    if (copy < 0) return false;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return false;
    }
    ::rewinddir(dir); // the copy shares the position of `folder`
    bool ok = true;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            ok = errno == 0;
            break;
        }
        Item item;
        item.native = entry->d_name;
        if (item.native == "." || item.native == ".." || !stat_at(folder, item.native, item.st)) continue;
        if (!nameable(item.native, item.name)) item.name.clear();
        if (!visit(item)) break;
    }
    ::closedir(dir);
    return ok;
}

RootEntry entry_of(std::string name, const struct stat& st) {
    RootEntry entry;
    entry.folder = S_ISDIR(st.st_mode);
    entry.size = entry.folder ? 0 : static_cast<uint64_t>(st.st_size);
    entry.write_time = st.st_mtim.tv_sec;
    entry.hidden = !name.empty() && name[0] == '.';
    entry.name = std::move(name);
    return entry;
}

// Opens a regular file for reading. Anything else is refused before it is opened (a device may act
// on an open), and the open itself neither follows a link nor waits for a pipe's writer.
Fd open_regular(int dir, const std::string& name, struct stat& st) {
    if (!stat_at(dir, name, st) || !S_ISREG(st.st_mode)) return Fd();
    Fd fd = open_at(dir, name, O_RDONLY | O_NONBLOCK);
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Fd(); // replaced meanwhile
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return Fd();
    return fd;
}

// A new file with a name of its own in `dir`, for a save to rename over its target.
Fd create_temporary(int dir, mode_t mode, std::string& name) {
    static std::atomic<uint32_t> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, ".~dg%08x.tmp",
                      static_cast<unsigned>(::getpid()) * 2654435761u + counter.fetch_add(1) * 40503u);
        Fd fd = open_at(dir, buffer, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (fd) {
            name = buffer;
            return fd;
        }
        if (errno != EEXIST) break;
    }
    return Fd();
}

// Writes `data` and makes it durable; closes `fd` either way.
bool finish_file(Fd& fd, const void* data, size_t size) {
    const bool ok =
        internal::write_all(fd.get(), data, size) && no_eintr([&] { return ::fsync(fd.get()); }) == 0;
    return fd.close() && ok;
}

bool copy_bytes(int from, int to) {
    char buffer[32768];
    for (;;) {
        const ssize_t n = no_eintr([&] { return ::read(from, buffer, sizeof buffer); });
        if (n <= 0) return n == 0;
        if (!internal::write_all(to, buffer, static_cast<size_t>(n))) return false;
    }
}

// Copies a regular file under a new name, with its permission bits and write time; a copy that
// fails after the file was made is unlinked.
bool copy_file(int from_dir, const std::string& from, int to_dir, const std::string& to) {
    struct stat st {};
    const Fd in = open_regular(from_dir, from, st);
    if (!in) return false;
    Fd out = open_at(to_dir, to, O_WRONLY | O_CREAT | O_EXCL, st.st_mode & 0777);
    if (!out) return false;
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    bool ok = copy_bytes(in.get(), out.get()) && ::futimens(out.get(), times) == 0;
    ok = out.close() && ok;
    if (!ok) unlink_at(to_dir, to, 0);
    return ok;
}

enum class Copied { Nothing, Part, Whole };

Copied copy_folder(int from_dir, const std::string& from, int to_dir, const std::string& to, int level,
                   int depth, const struct stat* top);

// Copies the entries of `from` (at `level`) into `to`; true when every one was copied whole.
// `top` is the folder the copy began with: on a file system that ignores case, a name can lead
// back into it even where the paths looked apart.
bool copy_content(int from, int to, int level, int depth, const struct stat& top) {
    bool whole = true;
    const bool read = each_entry(from, [&](const Item& item) {
        if (item.name.empty()) {
            whole = false;
        } else if (S_ISREG(item.st.st_mode)) {
            whole = copy_file(from, item.native, to, item.native) && whole;
        } else if (S_ISDIR(item.st.st_mode) && level <= depth && !same_entry(item.st, top)) {
            whole =
                copy_folder(from, item.native, to, item.native, level + 1, depth, &top) == Copied::Whole &&
                whole;
        } else {
            whole = false;
        }
        return true;
    });
    return read && whole;
}

// Makes folder `to` and copies `from`'s content into it (its entries are at `level`). The new
// folder gets the source's permission bits once it is full.
Copied copy_folder(int from_dir, const std::string& from, int to_dir, const std::string& to, int level,
                   int depth, const struct stat* top) {
    struct stat source {};
    Fd in = open_folder_at(from_dir, from);
    if (!in || ::fstat(in.get(), &source) != 0) return Copied::Nothing;
    if (no_eintr([&] { return ::mkdirat(to_dir, to.c_str(), source.st_mode & 0777); }) != 0)
        return Copied::Nothing;
    struct stat made {};
    Fd out = open_folder_at(to_dir, to);
    if (!out || ::fstat(out.get(), &made) != 0) return Copied::Part;
    // The copy must be able to fill a folder whose source is read-only.
    const mode_t mode = made.st_mode & 07777;
    const bool writable = (mode & 0700) == 0700;
    if (!writable && ::fchmod(out.get(), mode | 0700) != 0) return Copied::Part;
    const bool whole = copy_content(in.get(), out.get(), level, depth, top ? *top : made);
    const bool restored = writable || ::fchmod(out.get(), mode) == 0;
    return whole && restored ? Copied::Whole : Copied::Part;
}

bool delete_folder(int parent, const std::string& name, int level, int depth);

// Deletes a folder's entries (at `level`); true when it is empty. Links go as links.
bool delete_content(int folder, int level, int depth) {
    std::vector<Item> items;
    if (!each_entry(folder, [&](Item& item) {
            items.push_back(std::move(item));
            return true;
        }))
        return false;
    bool empty = true;
    for (const Item& item : items) {
        const mode_t type = item.st.st_mode;
        if (item.name.empty()) {
            empty = false;
        } else if (S_ISREG(type) || S_ISLNK(type)) {
            empty = unlink_at(folder, item.native, 0) && empty;
        } else if (S_ISDIR(type) && level <= depth) {
            empty = delete_folder(folder, item.native, level + 1, depth) && empty;
        } else {
            empty = false;
        }
    }
    return empty;
}

bool delete_folder(int parent, const std::string& name, int level, int depth) {
    const Fd folder = open_folder_at(parent, name);
    return folder && delete_content(folder.get(), level, depth) && unlink_at(parent, name, AT_REMOVEDIR);
}

void count(int folder, int level, int depth, RootStats& stats) {
    each_entry(folder, [&](const Item& item) {
        if (item.name.empty() || item.name[0] == '.') return true;
        if (S_ISREG(item.st.st_mode)) {
            ++stats.files;
            stats.bytes += static_cast<uint64_t>(item.st.st_size);
        } else if (S_ISDIR(item.st.st_mode)) {
            ++stats.folders;
            const Fd sub = level <= depth ? open_folder_at(folder, item.native) : Fd();
            if (sub) count(sub.get(), level + 1, depth, stats);
        }
        return true;
    });
}

// Whether `rel` lies inside folder `folder` (both as the program names them).
bool inside(std::string_view rel, std::string_view folder) {
    return rel.size() > folder.size() && rel[folder.size()] == '\\' && rel.substr(0, folder.size()) == folder;
}

} // namespace

bool root_path_valid(std::string_view rel) {
    return split_rel(rel, nullptr);
}

bool root_host_path(const std::string& root, std::string_view rel, std::string& out) {
    Place place;
    if (!locate(root, rel, place)) return false;
    struct stat st {};
    if (!place.name.empty() &&
        (!stat_at(place.dir.get(), place.name, st) || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))))
        return false;
    std::string host = native_path(root);
    if (!rel.empty()) {
        if (host.back() != '/') host += '/';
        host += native_path(std::string(rel));
    }
    out = std::move(host);
    return true;
}

bool root_list(const std::string& root, std::string_view rel, std::vector<RootEntry>& out, size_t max) {
    out.clear();
    const Fd folder = open_folder(root, rel);
    return folder && each_entry(folder.get(), [&](Item& item) {
               if (out.size() >= max) return false;
               if (!item.name.empty() && (S_ISDIR(item.st.st_mode) || S_ISREG(item.st.st_mode)))
                   out.push_back(entry_of(std::move(item.name), item.st));
               return true;
           });
}

bool root_stat(const std::string& root, std::string_view rel, RootEntry& out) {
    Place place;
    if (!locate(root, rel, place)) return false;
    struct stat st {};
    const bool found =
        place.name.empty() ? ::fstat(place.dir.get(), &st) == 0 : stat_at(place.dir.get(), place.name, st);
    if (!found || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) return false;
    out = entry_of(std::string(last_name(rel)), st);
    return true;
}

bool root_load(const std::string& root, std::string_view rel, std::string& out, size_t max,
               uint64_t* full_size) {
    out.clear();
    Place place;
    struct stat st {};
    if (!locate_entry(root, rel, place)) return false;
    const Fd file = open_regular(place.dir.get(), place.name, st);
    if (!file) return false;
    if (full_size) *full_size = static_cast<uint64_t>(st.st_size);
    out.reserve(std::min<uint64_t>(max, static_cast<uint64_t>(st.st_size)));
    while (out.size() < max) {
        const size_t done = out.size(), chunk = std::min<size_t>(max - done, 1 << 16);
        out.resize(done + chunk);
        const ssize_t n = no_eintr([&] { return ::read(file.get(), out.data() + done, chunk); });
        out.resize(done + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0) {
            out.clear();
            return false;
        }
        if (n == 0) break;
    }
    return true;
}

bool root_save(const std::string& root, std::string_view rel, std::string_view data) {
    Place place;
    if (!locate_entry(root, rel, place)) return false;
    const int dir = place.dir.get();
    // A replaced file keeps its permission bits; a new one gets the usual ones.
    struct stat st {};
    const bool replacing = stat_at(dir, place.name, st);
    if (replacing ? !S_ISREG(st.st_mode) : errno != ENOENT) return false;
    std::string temp;
    Fd file = create_temporary(dir, 0666, temp);
    if (!file) return false;
    const bool ok = (!replacing || ::fchmod(file.get(), st.st_mode & 0777) == 0) &&
                    finish_file(file, data.data(), data.size()) &&
                    no_eintr([&] { return ::renameat(dir, temp.c_str(), dir, place.name.c_str()); }) == 0;
    if (!ok) unlink_at(dir, temp, 0);
    return ok;
}

bool root_create_file(const std::string& root, std::string_view rel, std::string_view data) {
    Place place;
    if (!locate_entry(root, rel, place)) return false;
    Fd file = open_at(place.dir.get(), place.name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (!file) return false;
    if (finish_file(file, data.data(), data.size())) return true;
    unlink_at(place.dir.get(), place.name, 0);
    return false;
}

bool root_make_folder(const std::string& root, std::string_view rel) {
    Place place;
    return locate_entry(root, rel, place) &&
           no_eintr([&] { return ::mkdirat(place.dir.get(), place.name.c_str(), 0777); }) == 0;
}

bool root_delete_file(const std::string& root, std::string_view rel) {
    Place place;
    struct stat st {};
    return locate_entry(root, rel, place) && stat_at(place.dir.get(), place.name, st) &&
           S_ISREG(st.st_mode) && unlink_at(place.dir.get(), place.name, 0);
}

bool root_remove_folder(const std::string& root, std::string_view rel) {
    Place place; // a link there is not a folder: ENOTDIR
    return locate_entry(root, rel, place) && unlink_at(place.dir.get(), place.name, AT_REMOVEDIR);
}

bool root_move(const std::string& root, std::string_view from, std::string_view to) {
    Place source, target;
    struct stat st {};
    if (!locate_entry(root, from, source) || !locate_entry(root, to, target) ||
        !stat_at(source.dir.get(), source.name, st) || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return false;
    if (!fake_cross_device) {
        if (internal::rename_noreplace_at(source.dir.get(), source.name.c_str(), target.dir.get(),
                                          target.name.c_str()))
            return true;
        if (errno != EXDEV) return false;
    }
    // The target lies on another file system mounted below the root: copy, make the copy durable,
    // then delete the source. If the delete fails, the copy is kept whole: removing it would lose
    // what is already gone from the source.
    const bool folder = S_ISDIR(st.st_mode);
    if (folder && inside(to, from)) return false;
    const Copied copied = folder ? copy_folder(source.dir.get(), source.name, target.dir.get(), target.name,
                                               1, kRootMoveDepth, nullptr)
                          : copy_file(source.dir.get(), source.name, target.dir.get(), target.name)
                              ? Copied::Whole
                              : Copied::Nothing;
    if (copied == Copied::Nothing) return false;
    if (copied == Copied::Part || no_eintr([&] { return ::syncfs(target.dir.get()); }) != 0) {
        if (folder)
            delete_folder(target.dir.get(), target.name, 1, kRootMoveDepth);
        else
            unlink_at(target.dir.get(), target.name, 0);
        return false;
    }
    return folder ? delete_folder(source.dir.get(), source.name, 1, kRootMoveDepth)
                  : unlink_at(source.dir.get(), source.name, 0);
}

bool root_copy(const std::string& root, std::string_view from, std::string_view to, int depth) {
    Place source, target;
    struct stat st {};
    if (!locate_entry(root, from, source) || !locate_entry(root, to, target) ||
        !stat_at(source.dir.get(), source.name, st))
        return false;
    if (S_ISREG(st.st_mode)) return copy_file(source.dir.get(), source.name, target.dir.get(), target.name);
    return S_ISDIR(st.st_mode) && !inside(to, from) &&
           copy_folder(source.dir.get(), source.name, target.dir.get(), target.name, 1, depth, nullptr) ==
               Copied::Whole;
}

bool root_delete_tree(const std::string& root, std::string_view rel, int depth) {
    Place place;
    struct stat st {};
    if (!locate_entry(root, rel, place) || !stat_at(place.dir.get(), place.name, st)) return false;
    if (S_ISREG(st.st_mode)) return unlink_at(place.dir.get(), place.name, 0);
    return S_ISDIR(st.st_mode) && delete_folder(place.dir.get(), place.name, 1, depth);
}

RootStats root_stats(const std::string& root, std::string_view rel, int depth) {
    RootStats stats;
    const Fd folder = open_folder(root, rel);
    if (folder) count(folder.get(), 1, depth, stats);
    return stats;
}

void set_fake_cross_device_moves(bool on) {
    fake_cross_device = on;
}

} // namespace plat
