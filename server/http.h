// The HTTP/1.0 file service: GET of content-addressed files only. The files are read and checked
// once at start; a request is answered from memory and never touches the file system.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class FileStore {
  public:
    static constexpr size_t kMaxFileBytes = 4u << 20; // what the game downloads at most
    static constexpr size_t kMaxTotalBytes = 256u << 20;

    // Loads `folder`'s regular files whose names are the SHA-256 of their contents in lower-case hex,
    // optionally followed by an extension ("<hash>.gif"). Other files are skipped with a warning.
    // Returns the number of files loaded.
    size_t load(const std::string& folder);
    // The file for a name exactly as stored, or null.
    std::shared_ptr<const std::string> find(std::string_view name) const;

  private:
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> files_;
    size_t total_ = 0;
};

struct HttpResponse {
    std::string head;
    std::shared_ptr<const std::string> body; // null for an empty body
};

// Index of the end of the request head (just past the blank line), or 0 while it is incomplete.
size_t http_head_end(std::string_view received);
// The answer to a request head: 200 with the file for "GET /files/<name>", 404 for everything else.
HttpResponse http_respond(std::string_view head, const FileStore& files);
