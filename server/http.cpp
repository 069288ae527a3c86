/*
 * Serves files over HTTP/1.0 from memory. FileStore::load walks one folder once and keeps each
 * regular, non-symlink file within the size limits whose name is 64 lower-case hex digits, with an
 * optional short extension, and whose SHA-256 matches that hex. http_head_end tells the caller
 * when a request head is complete. http_respond then reads only its first line: an exact GET
 * /files/<name> of a stored name gets 200 with the stored bytes, and anything else gets a shared
 * 404.
 */
#include "http.h"

#include "crypto.h"
#include "log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr std::string_view kFilesPrefix = "/files/";

// Lower-case only, to match the lower-case hex the names are compared with.
bool hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool ext_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// "<64 hex digits>" or "<64 hex digits>.<1-8 lower-case letters or digits>"
bool content_name(std::string_view name) {
    if (name.size() < 64 || !std::all_of(name.begin(), name.begin() + 64, hex_digit)) return false;
    if (name.size() == 64) return true;
    // A name of size 65 ending in a dot gets an empty ext and is rejected; substr(65) is allowed
    // there because 65 equals the size.
    const std::string_view ext = name.substr(65);
    return name[64] == '.' && !ext.empty() && ext.size() <= 8 &&
           std::all_of(ext.begin(), ext.end(), ext_char);
}

// Chosen from the extension alone; the bytes are never inspected.
const char* content_type(std::string_view name) {
    if (name.ends_with(".gif")) return "image/gif";
    if (name.ends_with(".jpg") || name.ends_with(".jpeg")) return "image/jpeg";
    if (name.ends_with(".bmp")) return "image/bmp";
    if (name.ends_with(".html") || name.ends_with(".htm")) return "text/html";
    return "application/octet-stream";
}

// Content-Length is the body's size, and Connection: close tells the client the connection ends
// after this one response.
std::string head(const char* status, size_t length, const char* type) {
    return std::string("HTTP/1.0 ") + status + "\r\nServer: dialgrad-server\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
}

} // namespace

size_t FileStore::load(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    size_t loaded = 0;
    // The error_code overloads keep a bad folder or entry from throwing. An iteration error ends
    // the loop, and files loaded so far stay.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // is_regular_file follows a symlink, so a link to a valid file would pass without the
        // separate is_symlink check.
        if (!it->is_regular_file(ec) || it->is_symlink(ec) || !content_name(name)) {
            LOG_WARN("files: %s skipped: not a content-addressed file", name.c_str());
            continue;
        }
        const auto size = it->file_size(ec);
        // total_ keeps counting across calls, so kMaxTotalBytes limits everything loaded into this
        // store.
        if (ec || size > kMaxFileBytes || total_ + size > kMaxTotalBytes) {
            LOG_WARN("files: %s skipped: too large", name.c_str());
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        auto data = std::make_shared<std::string>(std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>());
        // Reading to the end sets eof along with fail, which counts as success; a failure without
        // eof drops the file.
        if (!in.good() && !in.eof()) continue;
        // Only the name's first 64 characters are compared, so <hash>.gif is checked against
        // <hash>.
        if (sha256_hex(*data) != name.substr(0, 64)) {
            LOG_WARN("files: %s skipped: the name is not the hash of the contents", name.c_str());
            continue;
        }
        total_ += data->size();
        files_[name] = std::move(data);
        ++loaded;
    }
    return loaded;
}

// The std::less<> comparator lets a string_view be looked up without building a std::string.
std::shared_ptr<const std::string> FileStore::find(std::string_view name) const {
    const auto it = files_.find(name);
    return it == files_.end() ? nullptr : it->second;
}

// For "GET / HTTP/1.0\r\nHost: a\r\n\r\nbody", the LF at 15 is followed by H, and the LF at 24 by
// CR LF, so the result is 24 + 3 = 27.
size_t http_head_end(std::string_view received) {
    // Lines may end in CR LF or, from lenient clients, in LF alone.
    for (size_t i = received.find('\n'); i != std::string_view::npos; i = received.find('\n', i + 1)) {
        if (i + 1 < received.size() && received[i + 1] == '\n') return i + 2;
        if (i + 2 < received.size() && received[i + 1] == '\r' && received[i + 2] == '\n') return i + 3;
    }
    return 0;
}

HttpResponse http_respond(std::string_view request, const FileStore& files) {
    // Only the request line is read; with no CR or LF, the whole input is taken as that line.
    const std::string_view line = request.substr(0, request.find_first_of("\r\n"));
    const size_t sp1 = line.find(' ');
    const size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    // The method must be exactly 'GET', case-sensitive, followed by a target and a version
    // starting with 'HTTP/'. Any other form falls through to 404.
    if (sp2 != std::string_view::npos && line.substr(0, sp1) == "GET" &&
        line.substr(sp2 + 1).starts_with("HTTP/")) {
        const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
        if (target.starts_with(kFilesPrefix)) {
            const std::string_view name = target.substr(kFilesPrefix.size());
            // The name may only be hex plus an optional extension, so query strings, extra
            // slashes, dot segments and percent escapes all fail here.
            if (content_name(name)) {
                if (auto body = files.find(name))
                    return {head("200 OK", body->size(), content_type(name)), body};
            }
        }
    }
    // Built once and shared by every 404 response.
    static const auto not_found = std::make_shared<const std::string>("Not found\n");
    return {head("404 Not Found", not_found->size(), "text/plain"), not_found};
}
