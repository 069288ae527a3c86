// The file layer over POSIX: CP1251 backslash paths inside, UTF-8 slash paths on disk.
#include "platform/platform.h"

#include "common/cp1251.h"
#include "common/text.h"
#include "platform/internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

// Bit also reported for dangling links; only the link's own lstat is needed to set it.
constexpr uint32_t kAttrReparsePoint = 0x400; // a symbolic link: recursive walks do not enter it

// umask can only be read by setting it, so it is set and restored once on the first call and
// cached; later umask changes are not seen.
mode_t current_umask() {
    static const mode_t mask = [] {
        const mode_t m = umask(022);
        umask(m);
        return m;
    }();
    return mask;
}

// Length is counted in CP1251 bytes, before the UTF-8 conversion can lengthen it.
bool valid_path(const std::string& path) {
    return !path.empty() && path.size() <= kMaxPath;
}

// Retries when interrupted and always adds O_CLOEXEC; mode matters only when flags create the
// file.
int open_native(const std::string& native, int flags, mode_t mode = 0666) {
    int fd;
    do {
        fd = ::open(native.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// link_stat comes from lstat. For a symbolic link the other bits describe the target, or the link
// itself when the target is gone. Names starting with a dot are hidden, but "." is excluded by the
// size check and ".." explicitly.
uint32_t attributes_of(const std::string& native, const struct stat& link_stat, uint64_t* size) {
    struct stat st = link_stat;
    uint32_t attributes = 0;
    if (S_ISLNK(link_stat.st_mode)) {
        attributes |= kAttrReparsePoint;
        if (::stat(native.c_str(), &st) != 0) st = link_stat;
    }
    attributes |= S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
    if ((st.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
    const auto slash = native.find_last_of('/');
    const std::string_view base = std::string_view(native).substr(slash == std::string::npos ? 0 : slash + 1);
    if (base.size() > 1 && base[0] == '.' && base != "..") attributes |= kAttrHidden;
    if (size) *size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    return attributes;
}

// Writes `data` to a fresh temporary file in the target's folder; returns its native path or "".
std::string write_temporary(const std::string& native_target, const void* data, size_t size, mode_t mode) {
    std::string temp = native_target + ".XXXXXX";
    // The temporary sits in the target's own folder, so the later rename stays on one file system.
    const int fd = mkstemp(temp.data());
    if (fd < 0) return {};
    // fsync before the caller renames, so the final name never points at unwritten data; any
    // failure removes the temporary.
    const bool ok = fchmod(fd, mode) == 0 && internal::write_all(fd, data, size) && fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        ::unlink(temp.c_str());
        return {};
    }
    return temp;
}

bool rename_noreplace(const std::string& from, const std::string& to) {
    return internal::rename_noreplace_at(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str());
}

// Stops at end of file, at max bytes, or on a read error; returns true whenever the file opened,
// with whatever was read.
bool read_whole_native(const std::string& native, std::string& out, size_t max) {
    const int fd = open_native(native, O_RDONLY);
    if (fd < 0) return false;
    out.clear();
    char buffer[16384];
    while (out.size() < max) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, max - out.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool make_folders(const std::string& native, mode_t mode) {
    // Creates every prefix that ends before a '/' plus the whole path, e.g. "/a/b" makes "/a" then
    // "/a/b"; starting at 1 skips the root. EEXIST is accepted, so the final stat checks the
    // result is really a folder.
    for (size_t pos = 1; pos <= native.size(); ++pos) {
        if (pos < native.size() && native[pos] != '/') continue;
        const std::string part = native.substr(0, pos);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool home_folder(std::string& native) {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return false;
    native = home;
    return true;
}

// The documents entry of the user's XDG folder list: XDG_DOCUMENTS_DIR="$HOME/Documents".
bool documents_from_user_dirs(std::string& native) {
    // Only the first XDG_DOCUMENTS_DIR line counts. Quotes are stripped and a leading $HOME is
    // expanded, e.g. "$HOME/Docs" with HOME=/home/u gives /home/u/Docs; a value naming the home
    // folder itself returns false, so the caller falls back to HOME/Documents.
    std::string home;
    if (!home_folder(home)) return false;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file =
        (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::string content;
    if (!read_whole_native(file, content, 65536)) return false;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string_view line = text::trim(std::string_view(content).substr(start, end - start));
        start = end + 1;
        constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
        if (line.substr(0, key.size()) != key) continue;
        line.remove_prefix(key.size());
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
            line = line.substr(1, line.size() - 2);
        if (line.substr(0, 5) == "$HOME") {
            native = home + std::string(line.substr(5));
        } else if (!line.empty() && line[0] == '/') {
            native = std::string(line);
        } else {
            return false;
        }
        return native != home && native != home + "/";
    }
    return false;
}

} // namespace

bool internal::write_all(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        // A write that returns 0 counts as failure, so the loop cannot spin forever.
        const ssize_t n = no_eintr([&] { return ::write(fd, p, size); });
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Fails with EEXIST when the target exists. Where the file system rejects RENAME_NOREPLACE, it
// links then unlinks the source instead; linkat itself refuses an existing target.
bool internal::rename_noreplace_at(int from_dir, const char* from, int to_dir, const char* to) {
    if (no_eintr([&] { return renameat2(from_dir, from, to_dir, to, RENAME_NOREPLACE); }) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: a hard link fails on an existing target, as wanted.
    if (no_eintr([&] { return ::linkat(from_dir, from, to_dir, to, 0); }) == 0) {
        no_eintr([&] { return ::unlinkat(from_dir, from, 0); });
        return true;
    }
    if (errno != EPERM) return false;
    // Folders (and files the user may not link) cannot be linked: check the target, then rename;
    // a race may still replace an empty folder there.
    struct stat st {};
    // Any outcome but "no such entry", stat errors included, is reported as an existing target.
    if (::fstatat(to_dir, to, &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
        errno = EEXIST;
        return false;
    }
    return no_eintr([&] { return ::renameat(from_dir, from, to_dir, to); }) == 0;
}

// Example: "docs\a.txt" becomes "docs/a.txt"; a leading backslash becomes the root "/".
std::string native_path(const std::string& path) {
    std::string native = cp1251::to_utf8(path);
    for (char& c : native)
        if (c == '\\') c = '/';
    return native;
}

bool from_native_path(const std::string& native, std::string& out) {
    // A native backslash would read as a separator once slashes are turned into backslashes, so
    // such names are refused; the strict conversion fails on characters CP1251 lacks.
    if (native.find('\\') != std::string::npos) return false;
    std::string converted;
    if (!cp1251::from_utf8_strict(native, converted) || converted.size() > kMaxPath) return false;
    for (char& c : converted)
        if (c == '/') c = '\\';
    out = std::move(converted);
    return true;
}

bool path_join(std::string& out, const std::string& folder, const std::string& name) {
    std::string joined = folder;
    // A separator is added only when the folder is non-empty and lacks one; on overflow out is
    // left untouched.
    if (!joined.empty() && joined.back() != '\\') joined += '\\';
    joined += name;
    if (joined.size() > kMaxPath) return false;
    out = std::move(joined);
    return true;
}

FileHandle fs_open(const std::string& path, FsAccess access, FsCreate creation) {
    if (!valid_path(path)) return kInvalidFile;
    int flags = access == FsAccess::Read ? O_RDONLY : access == FsAccess::Write ? O_WRONLY : O_RDWR;
    switch (creation) {
        case FsCreate::CreateNew:
            flags |= O_CREAT | O_EXCL;
            break;
        case FsCreate::CreateAlways:
            flags |= O_CREAT | O_TRUNC;
            break;
        case FsCreate::OpenExisting:
            break;
        case FsCreate::OpenAlways:
            flags |= O_CREAT;
            break;
        case FsCreate::TruncateExisting:
            flags |= O_TRUNC;
            break;
    }
    const int fd = open_native(native_path(path), flags);
    if (fd < 0) return kInvalidFile;
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX, so fstat rejects folders after the fact.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return kInvalidFile;
    }
    return fd;
}

// Fills the whole buffer unless end of file comes first; a read error returns -1 even after
// partial data.
int64_t fs_read(FileHandle file, void* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(file, static_cast<char*>(buffer) + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t fs_write(FileHandle file, const void* data, size_t size) {
    // Either every byte is written or -1 is returned; partial success is not reported.
    return internal::write_all(file, data, size) ? static_cast<int64_t>(size) : -1;
}

int64_t fs_seek(FileHandle file, int64_t offset, int whence) {
    return ::lseek(file, offset, whence);
}

int64_t fs_size(FileHandle file) {
    struct stat st {};
    return fstat(file, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

void fs_close(FileHandle file) {
    if (file >= 0) ::close(file);
}

// Keeps the open directory stream, the UTF-8 folder used to build entry paths, and the CP1251
// wildcard mask between calls.
struct FindState {
    DIR* dir = nullptr;
    std::string folder_native;
    std::string mask;
};

namespace {
// Entries whose names do not convert to CP1251 are skipped, as are ones removed before lstat; "."
// and ".." are returned when the mask matches them.
bool find_advance(FindState* find, FindData& out) {
    while (const dirent* entry = readdir(find->dir)) {
        std::string name;
        if (!from_native_path(entry->d_name, name) || name.find('\\') != std::string::npos) continue;
        if (!text::wildcard_match(find->mask, name)) continue;
        const std::string native = find->folder_native + "/" + entry->d_name;
        struct stat st {};
        if (::lstat(native.c_str(), &st) != 0) continue;
        out.attributes = attributes_of(native, st, &out.size);
        out.write_time = st.st_mtime;
        out.name = std::move(name);
        return true;
    }
    return false;
}
} // namespace

FindState* fs_find_first(const std::string& pattern, FindData& out) {
    if (!valid_path(pattern)) return nullptr;
    const auto cut = pattern.find_last_of('\\');
    auto* find = new FindState;
    // Example: "dir\*.txt" searches "dir" for "*.txt"; no backslash searches "."; "\*.txt" leaves
    // an empty folder, which becomes the root.
    const std::string folder = cut == std::string::npos ? std::string(".") : pattern.substr(0, cut);
    find->folder_native = native_path(folder.empty() ? std::string("\\") : folder);
    find->mask = std::string_view(pattern).substr(cut == std::string::npos ? 0 : cut + 1);
    find->dir = opendir(find->folder_native.c_str());
    // A folder that cannot be opened or has no match frees the state and returns null; a non-null
    // result must be closed with fs_find_close.
    if (!find->dir || !find_advance(find, out)) {
        fs_find_close(find);
        return nullptr;
    }
    return find;
}

bool fs_find_next(FindState* find, FindData& out) {
    return find && find_advance(find, out);
}

void fs_find_close(FindState* find) {
    if (!find) return;
    if (find->dir) closedir(find->dir);
    delete find;
}

bool fs_delete(const std::string& path) {
    if (!valid_path(path)) return false;
    const std::string native = native_path(path);
    struct stat st {};
    // lstat, so a symbolic link is removed rather than its target; folders are refused.
    if (::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(native.c_str()) == 0;
}

bool fs_remove_folder(const std::string& path) {
    return valid_path(path) && ::rmdir(native_path(path).c_str()) == 0;
}

int64_t fs_attributes(const std::string& path) {
    if (!valid_path(path)) return -1;
    const std::string native = native_path(path);
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0) return -1;
    return attributes_of(native, st, nullptr);
}

bool fs_make_folder(const std::string& path, bool private_to_user) {
    // The 0777 mode is still reduced by the process umask.
    return valid_path(path) && ::mkdir(native_path(path).c_str(), private_to_user ? 0700 : 0777) == 0;
}

// Reads the whole source into memory, writes it next to the target with the source's permission
// bits, then renames; fail_if_exists selects the no-replace rename, and a failed rename removes
// the temporary.
bool fs_copy(const std::string& from, const std::string& to, bool fail_if_exists) {
    if (!valid_path(from) || !valid_path(to)) return false;
    const std::string target = native_path(to);
    std::string content;
    struct stat st {};
    const std::string source = native_path(from);
    if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (!read_whole_native(source, content, static_cast<size_t>(st.st_size))) return false;
    const std::string temp = write_temporary(target, content.data(), content.size(), st.st_mode & 0777);
    if (temp.empty()) return false;
    const bool ok =
        fail_if_exists ? rename_noreplace(temp, target) : ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool fs_move(const std::string& from, const std::string& to) {
    if (!valid_path(from) || !valid_path(to)) return false;
    const std::string source = native_path(from), target = native_path(to);
    if (rename_noreplace(source, target)) return true;
    // Only a cross-file-system move falls back to copy-then-delete, and only for regular files.
    if (errno != EXDEV) return false;
    struct stat st {};
    if (::lstat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return fs_copy(from, to, true) && ::unlink(source.c_str()) == 0;
}

bool fs_module_path(std::string& out) {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return false;
    return from_native_path(std::string(buffer, static_cast<size_t>(n)), out);
}

bool fs_env(const char* name, std::string& out) {
    const char* value = std::getenv(name);
    return value && cp1251::from_utf8_strict(value, out);
}

bool fs_app_data_folder(std::string& out) {
    std::string native;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is used only when absolute; trailing slashes are stripped but a lone "/" is
    // kept, and the folder is created private.
    if (xdg && xdg[0] == '/') {
        native = xdg;
    } else if (home_folder(native)) {
        native += "/.local/share";
    } else {
        return false;
    }
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    return make_folders(native, 0700) && from_native_path(native, out);
}

bool fs_documents_folder(std::string& out) {
    std::string native;
    const char* overridden = std::getenv("DIALGRAD_DOCUMENTS");
    const char* xdg = std::getenv("XDG_DOCUMENTS_DIR");
    // Precedence: DIALGRAD_DOCUMENTS, then XDG_DOCUMENTS_DIR from the environment, then the
    // user-dirs file, then HOME/Documents.
    if (overridden && overridden[0] == '/') {
        native = overridden;
    } else if (xdg && xdg[0] == '/') {
        native = xdg;
    } else if (!documents_from_user_dirs(native)) {
        if (!home_folder(native)) return false;
        native += "/Documents";
    }
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    return make_folders(native, 0777) && from_native_path(native, out);
}

int64_t load_file_bytes(const std::string& path, void* buffer, size_t max) {
    if (!valid_path(path)) return -1;
    const int fd = open_native(native_path(path), O_RDONLY);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int64_t n = fs_read(fd, buffer, max);
    ::close(fd);
    // Open errors and folders give -1; a read error gives 0 bytes.
    return n < 0 ? 0 : n;
}

bool load_file(const std::string& path, std::string& out, size_t max) {
    return valid_path(path) && read_whole_native(native_path(path), out, max);
}

bool save_file_bytes(const std::string& path, const void* data, size_t size, bool private_to_user) {
    if (!valid_path(path)) return false;
    const std::string target = native_path(path);
    // A replaced file keeps its permissions; a private one is never readable by others.
    struct stat st {};
    // Example: a new file under umask 022 gets 0644, and 0600 when private.
    mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 0777) : (0666 & ~current_umask());
    if (private_to_user) mode &= 0600;
    const std::string temp = write_temporary(target, data, size, mode);
    if (temp.empty()) return false;
    // rename replaces the target in one step, so readers see either the old or the new content.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string host_text(std::string_view cp1251) {
    return cp1251::to_utf8(cp1251);
}

std::string host_text_to_cp1251(std::string_view text) {
    return cp1251::from_utf8(text);
}

bool save_host_text_file(const std::string& path, std::string_view cp1251) {
    const std::string text = host_text(cp1251);
    // Text is converted to UTF-8 before saving, using save_file_bytes' default privacy.
    return save_file_bytes(path, text.data(), text.size());
}

} // namespace plat
