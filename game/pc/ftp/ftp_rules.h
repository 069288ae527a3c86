// The FTP client's rules as plain data and functions: the server cache read from the listings, the
// two panes' lists, selection, the queue of its six kinds with its building and stepping, the
// transfer at modem speed, the received replies and the log. Nothing here draws or touches the
// network or the disk itself: it asks its Host.
//
// Index: [Limits] [Cache and lists] [Queue and transfer] [Session] [Host] [Listings] [Building]
//        [Stepping] [Replies] [Texts]
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace ftp {

// [Limits]
constexpr size_t kCacheLimit = 600, kListLimit = 240, kQueueLimit = 400, kLogLines = 5;
constexpr size_t kCachePathLimit = 95, kRemoteFolderLimit = 98, kLogLineLimit = 95;
constexpr int64_t kFileLimit = 204800;
// A download's total is bounded by what an upload may hold: the server never stores more.
constexpr int64_t kDownloadLimit = kFileLimit;
constexpr int kPieceBytes = 3000;
constexpr int kFolderDepthLimit = 5;
constexpr double kReplyTimeout = 12;

// [Cache and lists]
// A path below the account root without a leading "/"; a folder's ends in "/" and has size -1.
struct CacheEntry {
    std::string path;
    int64_t size = -1;
    bool folder() const { return !path.empty() && path.back() == '/'; }
    bool operator==(const CacheEntry&) const = default;
};

enum class EntryKind : uint8_t { File, Folder, Up };

struct Entry {
    std::string name;
    int64_t size = 0; // files
    EntryKind kind = EntryKind::File;
    bool marked = false;
};

struct Pane {
    std::vector<Entry> entries;
    int cursor = -1;
    int first = 0; // the first visible row
};

// ".." first, then folders, then files, each group by name regardless of case.
void sort_entries(std::vector<Entry>& entries);
// The remote list from the cache: ".." below the root, then each entry's next component under the
// folder, once per kind and name, at most 240. Marks are cleared; the cursor is kept by name.
void rebuild_remote(Pane& pane, const std::vector<CacheEntry>& cache, std::string_view folder);
// What a real folder holds, as the disk lists it.
struct LocalItem {
    std::string name;
    int64_t size = 0;
    bool folder = false;
};
// The local list: ".." unless the folder is the documents root, then the items that fit (not over
// 126 characters, not beginning with "."), at most 240. `keep` keeps marks and the cursor by name.
void rebuild_local(Pane& pane, const std::vector<LocalItem>& items, bool at_root, bool keep);

// Selection: the marked entries, or the cursor's when none is marked; ".." never.
std::vector<int> selection(const Pane& pane);
// A plain click, Ctrl with a click, Shift with a click.
void click_row(Pane& pane, int row, bool ctrl, bool shift);

// [Queue and transfer]
enum class Job : uint8_t { Upload = 1, MakeRemote, Download, MakeLocal, DeleteFile, DeleteFolder };

struct QueueEntry {
    Job kind = Job::Upload;
    std::string local;  // absolute real path (uploads, downloads, local folders)
    std::string remote; // below the account root, no leading "/"
    int64_t size = 0;
};

struct Queue {
    std::vector<QueueEntry> entries;
    size_t position = 0;
    int files_queued = 0, files_started = 0, skipped = 0;
    int64_t bytes_queued = 0, bytes_done = 0;
    bool empty() const { return entries.empty(); }
};

enum class TransferState : uint8_t { None, Upload, Download };

struct Transfer {
    TransferState state = TransferState::None;
    std::string remote, local;
    std::string data;         // the upload's bytes, or the download's buffer
    int64_t total = 0;        // bytes
    int64_t sent = 0;         // upload: bytes sent
    int64_t acknowledged = 0; // upload: bytes the server acknowledged
    bool awaiting_ack = false;
    bool empty_sent = false; // an empty file's one piece
    double allowance = 0;    // upload: bytes the line may carry now
    bool has_buffer = false;
    int64_t received = 0; // download: bytes arrived
    double shown = 0;     // download: bytes shown as arrived at modem speed
};

// [Session]
struct Session {
    bool logged_in = false;
    int64_t used = 0, quota = 0;
    std::string remote_folder; // "" for the root, else ends in "/"
    std::vector<CacheEntry> cache;
    Pane remote;
    Queue queue;
    Transfer transfer;
    bool replace_all = false;
    bool prompt_pending = false; // the replace prompt waits for an answer
    bool awaiting_reply = false;
    double reply_timer = 0;
    std::deque<std::string> log;

    bool idle() const { return transfer.state == TransferState::None && queue.empty(); }
};

// [Host]: what the rules ask of the window around them.
class Host {
  public:
    virtual ~Host() = default;
    virtual void send(const std::vector<std::string>& fields) = 0;
    virtual void play(int sound, float volume) = 0;
    // The real file whole, at most `max` bytes (more reads as a longer string up to max + 1).
    virtual bool read_file(const std::string& path, std::string& out, size_t max) = 0;
    virtual bool write_file(const std::string& path, const std::string& data) = 0;
    virtual bool make_folder(const std::string& path) = 0;
    virtual std::vector<LocalItem> list_folder(const std::string& path) = 0;
    // The local list is to be read again from the disk.
    virtual void local_changed() = 0;
    // The replace prompt opens with this text.
    virtual void ask_replace(const std::string& text) = 0;
};

void log_line(Session& s, std::string_view text);
// Empties the queue with its counters, the awaited reply, the pending prompt and "replace all".
void reset_queue(Session& s);

// [Listings]: FTPLS and FTPDIR, fields counted with the name. `list_after_login`: an FTPLS that
// logged in asks for the current folder.
void on_listing(Session& s, Host& host, const std::vector<std::string>& fields);
void on_folder_listing(Session& s, Host& host, const std::vector<std::string>& fields);

// [Building]: each resets the queue first; they act only when logged in and idle.
// Uploads the entries `names` of the local folder into the current remote folder; `sync` leaves out
// files the server holds at the same size.
void enqueue_uploads(Session& s, Host& host, const std::string& local_folder,
                     const std::vector<LocalItem>& items, bool sync);
// Downloads the remote entries (paths below the root; folders end in "/") into the local folder.
void enqueue_downloads(Session& s, const std::vector<CacheEntry>& chosen, const std::string& local_folder);
// Deletes the remote entries: every file below a folder first, then its sub-folders deepest last in
// the cache first, then the folder.
void enqueue_deletes(Session& s, const std::vector<CacheEntry>& chosen);
// Synchronisation over the whole local list: logs and sets "replace all" as the user expects.
void synchronise(Session& s, Host& host, const std::string& local_folder,
                 const std::vector<LocalItem>& items);

// [Stepping]
// Bytes per second the line carries: 85 % of the connection's bit rate over 10 bits a byte.
double line_speed(int bits_per_second, bool connected);
// One frame: the reply timeout, a queue step, the dropped line, the upload's pieces and the
// download's display.
void frame(Session& s, Host& host, double dt, int bits_per_second, bool connected);
// The replace prompt's answers.
enum class ReplaceAnswer : uint8_t { Replace, All, Skip, Cancel, Close };
void answer_replace(Session& s, Host& host, ReplaceAnswer answer);
// "Стоп".
void stop(Session& s);
// The line or the session ends: everything of the server is forgotten.
void drop_session(Session& s);

// [Replies]: FTPACK, FTPDATA, FTPOK, FTPERR.
void on_reply(Session& s, Host& host, const std::vector<std::string>& fields);

// [Texts]
// "%d Б" below 1,024 bytes, else "%d КБ" rounded up.
std::string size_text(int64_t bytes);
// Whole KB rounded up.
int64_t kilobytes(int64_t bytes);

} // namespace ftp
