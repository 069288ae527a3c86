/*
 * Runs the FTP client's logic apart from its window. Panes are rebuilt from a cache of remote
 * paths (files with sizes, folders ending in '/' with size -1) and from local listings, and
 * commands turn selections into a queue of jobs. frame drives everything: it times out awaited
 * replies, lets queue_step start one job when nothing is in flight, and moves upload and download
 * bytes at a rate derived from the modem speed. Server lines come back through on_listing,
 * on_folder_listing and on_reply, which update the cache, take acks, fill download buffers and
 * clear awaiting_reply so the queue can go on. All disk and network access goes through Host.
 */
#include "game/pc/ftp/ftp_rules.h"

#include "common/base64.h"
#include "common/site_names.h"
#include "common/text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace ftp {

namespace {

// Local names longer than kLocalNameLimit are hidden, upload names are cut to kBaseNameLimit
// before the name rule runs, and listed sub-folder names are cut to kListedNameLimit.
constexpr size_t kLocalNameLimit = 126, kBaseNameLimit = 127, kListedNameLimit = 90;
constexpr size_t kOkLineLimit = 139;

void append(std::string& out, std::string_view text) {
    out.append(text);
}
void append(std::string& out, int64_t value) {
    out.append(std::to_string(value));
}
// The log's texts, put together from their parts.
template <typename... Parts>
std::string cat(const Parts&... parts) {
    std::string out;
    (append(out, parts), ...);
    return out;
}
// A name as the log quotes it: at most 60 bytes.
std::string_view quoted(std::string_view name) {
    return name.substr(0, 60);
}

int64_t number(std::string_view text) {
    int64_t value = 0;
    // Text that does not start with a number leaves 0, and a trailing part that is not a number is
    // ignored, so "12abc" reads as 12.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string_view field(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? std::string_view(fields[i]) : std::string_view();
}

bool cached(const std::vector<CacheEntry>& cache, std::string_view path) {
    return std::ranges::any_of(cache, [&](const CacheEntry& e) { return e.path == path; });
}

const CacheEntry* cached_file(const std::vector<CacheEntry>& cache, std::string_view path) {
    const auto it = std::ranges::find_if(cache, [&](const CacheEntry& e) { return e.path == path; });
    // A folder entry gives nullptr even when the path is present.
    return it == cache.end() || it->folder() ? nullptr : &*it;
}

// The last component of a path (a folder's without its "/").
std::string_view last_component(std::string_view path) {
    // "a/b/" and "a/b" both give "b"; a path with no slash is returned whole.
    if (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string wire_path(std::string_view path) {
    return std::string("/").append(path);
}

void log_in(Session& s, Host& host) {
    s.logged_in = true;
    log_line(s, "230 Вход выполнен. Добро пожаловать на хостинг!");
    host.play(36, 0.3f);
}

std::string cursor_name(const Pane& pane) {
    return pane.cursor >= 0 && pane.cursor < static_cast<int>(pane.entries.size())
               ? pane.entries[static_cast<size_t>(pane.cursor)].name
               : std::string();
}

// The cursor on the last entry of that name, else none.
void restore_cursor(Pane& pane, const std::string& name) {
    pane.cursor = -1;
    if (name.empty()) return;
    for (size_t i = 0; i < pane.entries.size(); ++i)
        if (pane.entries[i].name == name) pane.cursor = static_cast<int>(i);
}

void add_job(Session& s, Job kind, std::string local, std::string remote, int64_t size) {
    Queue& q = s.queue;
    // A full queue drops the job and only counts it as skipped; folder and delete jobs add nothing
    // to the file and byte counts.
    if (q.entries.size() >= kQueueLimit) {
        ++q.skipped;
        return;
    }
    if (kind == Job::Upload || kind == Job::Download) {
        ++q.files_queued;
        q.bytes_queued += size;
    }
    q.entries.push_back({kind, std::move(local), std::move(remote), size});
}

bool queued(const Session& s, Job kind, std::string_view local) {
    return std::ranges::any_of(s.queue.entries,
                               [&](const QueueEntry& e) { return e.kind == kind && e.local == local; });
}

// Local paths use backslashes, and an empty folder is the documents root, so "x" stays "x".
std::string join_local(const std::string& folder, std::string_view name) {
    return folder.empty() ? std::string(name) : std::string(folder).append("\\").append(name);
}

void skip_name(Session& s, std::string_view name) {
    log_line(s, cat("553 Пропущено «", quoted(name), "»: имя — только латиница, цифры, _ и -."));
    ++s.queue.skipped;
}

void enqueue_upload(Session& s, Host& host, const std::string& local, const LocalItem& item,
                    const std::string& target, int depth, bool sync) {
    const std::string_view base = std::string_view(item.name).substr(0, kBaseNameLimit);
    const auto kind = item.folder ? site_names::Kind::Folder : site_names::Kind::File;
    const std::optional<std::string> name = site_names::clean_name(base, kind);
    const std::string remote = target + name.value_or("");
    // The +1 leaves room for the '/' that a folder path gets in the cache.
    if (!name || remote.size() + 1 > kCachePathLimit) {
        skip_name(s, base);
        return;
    }
    if (item.folder) {
        // depth is 0 for the chosen items and grows by one for each nested folder; a folder at
        // kFolderDepthLimit is skipped together with its contents.
        if (depth >= kFolderDepthLimit) {
            log_line(s, "Пропущена слишком глубокая папка (больше 5 уровней).");
            ++s.queue.skipped;
            return;
        }
        // MakeRemote is queued only for an uncached folder, and queue_step checks the cache again
        // before sending it.
        if (!cached(s.cache, remote + "/")) add_job(s, Job::MakeRemote, local, remote, 0);
        // Entries starting with '.' are not uploaded; the local pane hides them too.
        for (const LocalItem& inner : host.list_folder(local))
            if (!inner.name.starts_with('.'))
                enqueue_upload(s, host, join_local(local, inner.name), inner, remote + "/", depth + 1, sync);
        return;
    }
    if (item.size > kFileLimit) {
        log_line(s, cat("552 Пропущено «", quoted(base), "»: больше 200 КБ."));
        ++s.queue.skipped;
        return;
    }
    const CacheEntry* there = cached_file(s.cache, remote);
    // Sync skips a file whose cached remote copy has the same size; size is the only thing
    // compared.
    if (sync && there && there->size == item.size) return;
    add_job(s, Job::Upload, local, remote, item.size);
}

// A remote path as the disk will get it: every component through the name rule, within the depth.
bool safe_remote(std::string_view path, bool folder) {
    std::string clean;
    // The trailing slash is removed so the folder's own name goes through the rule, and the
    // cleaned path must equal the input, so any change made by the rule rejects the path.
    if (folder && path.ends_with('/')) path.remove_suffix(1);
    return site_names::check_path(wire_path(path), folder ? site_names::Kind::Folder : site_names::Kind::File,
                                  clean) == site_names::PathProblem::None &&
           clean == path;
}

void enqueue_download(Session& s, std::string_view remote, int64_t size, const std::string& local_folder) {
    const bool folder = remote.ends_with('/');
    if (!safe_remote(remote, folder)) {
        skip_name(s, last_component(remote));
        return;
    }
    const std::string local = join_local(local_folder, last_component(remote));
    if (!folder) {
        // For a file, a negative (unknown) size is skipped just like an oversized one.
        if (size < 0 || size > kDownloadLimit) {
            log_line(s, cat("552 Пропущено «", quoted(last_component(remote)), "»: больше 200 КБ."));
            ++s.queue.skipped;
            return;
        }
        add_job(s, Job::Download, local, std::string(remote), size);
        return;
    }
    // A folder already queued for creation at this local path is not walked a second time.
    if (queued(s, Job::MakeLocal, local)) return;
    add_job(s, Job::MakeLocal, local, std::string(remote), 0);
    // Copied: the recursion reads the cache while the queue grows.
    const std::vector<CacheEntry> cache = s.cache;
    for (const CacheEntry& e : cache) {
        // The first pass takes direct children only. Under "a/", "a/x.txt" is a file, "a/b/" is a
        // sub-folder, and "a/b/c.txt" is left to the recursion into "a/b/".
        if (e.path.size() <= remote.size() || !e.path.starts_with(remote)) continue;
        const std::string_view rest = std::string_view(e.path).substr(remote.size());
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            enqueue_download(s, e.path, e.size, local);
        else if (slash + 1 == rest.size())
            enqueue_download(s, e.path, -1, local);
    }
    // Folders that exist only in deeper paths.
    for (const CacheEntry& e : cache) {
        if (e.path.size() <= remote.size() || !e.path.starts_with(remote)) continue;
        const std::string_view rest = std::string_view(e.path).substr(remote.size());
        const size_t slash = rest.find('/');
        // The second pass: a path like "a/b/c.txt" with no "a/b/" entry of its own still yields
        // the folder "a/b/", unless it is cached or already queued.
        if (slash == std::string_view::npos || slash + 1 == rest.size()) continue;
        const std::string sub = std::string(remote).append(rest.substr(0, slash + 1));
        if (!cached(cache, sub) && !queued(s, Job::MakeLocal, join_local(local, rest.substr(0, slash))))
            enqueue_download(s, sub, -1, local);
    }
}

// "Отправка: файлов 3, 12 КБ." and the like, when something was queued.
void log_queued(Session& s, std::string_view what) {
    // kilobytes rounds up.
    if (!s.queue.empty())
        log_line(s, cat(what, ": файлов ", int64_t{s.queue.files_queued}, ", ",
                        kilobytes(s.queue.bytes_queued), " КБ."));
}

// A fresh transfer of the queue entry's file.
Transfer& begin_transfer(Session& s, TransferState state, const QueueEntry& entry) {
    Transfer& t = s.transfer;
    t = Transfer{};
    t.state = state;
    t.remote = entry.remote;
    t.local = entry.local;
    t.total = entry.size;
    return t;
}

void start_upload(Session& s, Host& host, QueueEntry& entry) {
    std::string data;
    // Asks for up to kFileLimit + 1 bytes so the check below can see a file over the limit.
    if (!host.read_file(entry.local, data, static_cast<size_t>(kFileLimit) + 1)) {
        log_line(s, "Не удалось прочитать файл.");
        // queue_step has already moved past this job and no transfer was started, so the next call
        // goes on to the next entry.
        return;
    }
    if (static_cast<int64_t>(data.size()) > kFileLimit) {
        log_line(s, "552 Файл больше 200 КБ.");
        return;
    }
    // Corrects the queued total by the gap between the listed size and the size actually read:
    // listed 1000 and read 1200 adds 200.
    s.queue.bytes_queued += static_cast<int64_t>(data.size()) - entry.size;
    entry.size = static_cast<int64_t>(data.size());
    Transfer& t = begin_transfer(s, TransferState::Upload, entry);
    t.data = std::move(data);
    log_line(s, cat("STOR ", t.remote, " (", t.total, " байт)"));
}

void send_listings(Session& s, Host& host, bool whole) {
    if (whole) host.send({"FTPLIST"});
    host.send({"FTPLIST", wire_path(s.remote_folder)});
}

void await_reply(Session& s) {
    s.awaiting_reply = true;
    s.reply_timer = 0;
}

void finish_queue(Session& s, Host& host) {
    const auto has = [&](std::initializer_list<Job> kinds) {
        return std::ranges::any_of(s.queue.entries, [&](const QueueEntry& e) {
            return std::ranges::find(kinds, e.kind) != kinds.end();
        });
    };
    // What was queued decides the closing work: a line and a sound for transfers, a local reread
    // after downloads, and the full-tree listing only after jobs that change the server.
    if (has({Job::Upload, Job::Download})) {
        log_line(s, cat("226 Готово: передано файлов — ", int64_t{s.queue.files_started}, "."));
        host.play(36, 0.25f);
        if (has({Job::Download})) host.local_changed();
    }
    send_listings(s, host, has({Job::Upload, Job::MakeRemote, Job::DeleteFile, Job::DeleteFolder}));
    reset_queue(s);
}

void queue_step(Session& s, Host& host) {
    Queue& q = s.queue;
    // At most one job starts per call, and only when no transfer, pending replace question or
    // awaited reply is in flight.
    if (q.empty() || !s.logged_in || s.transfer.state != TransferState::None || s.prompt_pending ||
        s.awaiting_reply)
        return;
    // Once position passes the end, every job has been started; the queue is closed on the first
    // call after the last one has ended.
    if (q.position >= q.entries.size()) {
        finish_queue(s, host);
        return;
    }
    QueueEntry& e = q.entries[q.position];
    switch (e.kind) {
        case Job::Upload:
            // Unless replace_all is set, an upload over a cached file pauses the queue with
            // position unchanged, so answer_replace decides this entry.
            if (!s.replace_all) {
                if (const CacheEntry* there = cached_file(s.cache, e.remote)) {
                    s.prompt_pending = true;
                    char text[320];
                    std::snprintf(text, sizeof text,
                                  "Файл «%s» уже есть на сервере (%lld КБ). Заменить его новым (%lld КБ)?",
                                  e.remote.c_str(), static_cast<long long>(kilobytes(there->size)),
                                  static_cast<long long>(kilobytes(e.size)));
                    host.ask_replace(text);
                    return;
                }
            }
            ++q.position;
            ++q.files_started;
            start_upload(s, host, e);
            break;
        case Job::MakeRemote: {
            ++q.position;
            // The cache is checked again here because listings may have arrived since the job was
            // queued; any cached path under the folder counts as proof that it exists.
            const std::string prefix = e.remote + "/";
            if (std::ranges::any_of(s.cache, [&](const CacheEntry& c) { return c.path.starts_with(prefix); }))
                break;
            log_line(s, "MKD " + e.remote);
            host.send({"FTPMKD", wire_path(e.remote)});
            await_reply(s);
            break;
        }
        case Job::Download: {
            ++q.position;
            ++q.files_started;
            // Downloads do not await a reply; download_step ends them, and an FTPERR clears the
            // transfer.
            begin_transfer(s, TransferState::Download, e);
            host.send({"FTPGET", wire_path(e.remote)});
            log_line(s, cat("RETR ", e.remote, " (", e.size, " байт)"));
            break;
        }
        case Job::MakeLocal:
            ++q.position;
            host.make_folder(e.local);
            break;
        case Job::DeleteFile:
            ++q.position;
            log_line(s, "DELE " + e.remote);
            host.send({"FTPDEL", wire_path(e.remote)});
            await_reply(s);
            break;
        case Job::DeleteFolder:
            ++q.position;
            log_line(s, "RMD " + e.remote);
            host.send({"FTPRMD", wire_path(e.remote), "r"});
            await_reply(s);
            break;
    }
}

void end_transfer(Session& s, Host& host) {
    s.transfer = Transfer{};
    // The sound plays here only outside a queue; a queue plays its own sound in finish_queue.
    if (s.queue.empty()) host.play(36, 0.25f);
}

void upload_step(Session& s, Host& host, double speed, double dt) {
    Transfer& t = s.transfer;
    if (t.awaiting_ack) return;
    if (t.total == 0) { // an empty file goes once, as an empty piece
        if (t.empty_sent) return;
        host.send({"FTPPUT", wire_path(t.remote), "0", "0", ""});
        t.empty_sent = t.awaiting_ack = true;
        return;
    }
    if (t.sent >= t.total) return;
    // allowance collects the bytes the line may carry; if 300 bytes remain and kPieceBytes is
    // larger, at 1000 bytes/s with 0.1 s frames the piece goes on the third frame with 0 left
    // over.
    t.allowance += speed * dt;
    const int64_t piece = std::min<int64_t>(t.total - t.sent, kPieceBytes);
    if (t.allowance < static_cast<double>(piece)) return;
    // A piece carries the path, the total, its offset and the bytes in base64, the same order
    // on_data reads from FTPDATA.
    host.send({"FTPPUT", wire_path(t.remote), std::to_string(t.total), std::to_string(t.sent),
               base64::encode(std::string_view(t.data).substr(static_cast<size_t>(t.sent),
                                                              static_cast<size_t>(piece)))});
    t.allowance -= static_cast<double>(piece);
    t.sent += piece;
    // Only one piece is in flight at a time; the next waits for on_ack.
    t.awaiting_ack = true;
}

void download_step(Session& s, Host& host, double speed, double dt) {
    Transfer& t = s.transfer;
    const double before = t.shown;
    // shown follows received at line speed, so data that has already arrived still fills at modem
    // rate; bytes_done grows by whole bytes crossed, e.g. from 99.6 to 100.4 adds 1.
    t.shown = std::min(t.shown + speed * dt, static_cast<double>(t.received));
    s.queue.bytes_done += static_cast<int64_t>(t.shown) - static_cast<int64_t>(before);
    // The download finishes only when the buffer exists, every byte has arrived and every byte has
    // been shown.
    if (!t.has_buffer || t.received < t.total || t.shown < static_cast<double>(t.total)) return;
    // Trims the 4 spare bytes allocated in on_data.
    t.data.resize(static_cast<size_t>(t.total));
    if (host.write_file(t.local, t.data))
        log_line(s, cat("226 Скачано: ", t.remote, ", ", t.total, " байт."));
    else
        log_line(s, "Не удалось записать файл на диск.");
    // Read before end_transfer: a lone download rereads the folder here, while a queue rereads it
    // in finish_queue.
    const bool last = s.queue.empty();
    end_transfer(s, host);
    if (last) host.local_changed();
}

void on_ack(Session& s, Host& host, const std::vector<std::string>& fields) {
    Transfer& t = s.transfer;
    if (t.state != TransferState::Upload || fields.size() < 4) return;
    // Never more than was sent, never less than acknowledged before.
    const int64_t acknowledged = std::clamp(number(fields[2]), t.acknowledged, t.sent);
    // Only the newly acknowledged part is counted: with 4000 acknowledged before and 6000 sent, a
    // reply of 9000 adds 2000.
    s.queue.bytes_done += acknowledged - t.acknowledged;
    t.acknowledged = acknowledged;
    t.awaiting_ack = false;
    // A "1" in fields[3] marks the upload complete; anything else only frees the next piece.
    if (fields[3] != "1") return;
    log_line(s, cat("226 ", t.remote, " — ", t.total, " байт."));
    end_transfer(s, host);
    await_reply(s); // the server follows a finished upload with a listing
}

void on_data(Session& s, const std::vector<std::string>& fields) {
    Transfer& t = s.transfer;
    if (t.state != TransferState::Download || fields.size() < 5) return;
    std::string_view path = fields[1];
    if (path.starts_with('/')) path.remove_prefix(1);
    // Pieces for any other path are dropped.
    if (path != t.remote) return;
    if (!t.has_buffer) {
        const int64_t total = number(fields[2]);
        if (total < 0 || total > kDownloadLimit) {
            log_line(s, "552 Файл больше 200 КБ.");
            s.transfer = Transfer{};
            return;
        }
        t.total = total;
        // The first piece fixes the total, and the buffer is sized once.
        t.data.assign(static_cast<size_t>(total) + 4, '\0');
        t.has_buffer = true;
    }
    const int64_t offset = number(fields[3]);
    // An offset past the total is ignored and a piece running past the end is cut; received tracks
    // the furthest end reached, not the sum of the pieces.
    if (offset < 0 || offset > t.total) return;
    const std::string piece = base64::decode(fields[4]);
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(piece.size()), t.total - offset);
    std::copy_n(piece.begin(), count, t.data.begin() + offset);
    t.received = std::max(t.received, offset + count);
}

} // namespace

// [Lists]

void sort_entries(std::vector<Entry>& entries) {
    const auto rank = [](const Entry& e) {
        // '..' comes first, then folders, then files, each group ordered by name through
        // text::lower_1251; stable_sort keeps equal names in their incoming order.
        return e.kind == EntryKind::Up ? 0 : e.kind == EntryKind::Folder ? 1 : 2;
    };
    std::ranges::stable_sort(entries, [&](const Entry& a, const Entry& b) {
        if (rank(a) != rank(b)) return rank(a) < rank(b);
        return text::lower_1251(a.name) < text::lower_1251(b.name);
    });
}

void rebuild_remote(Pane& pane, const std::vector<CacheEntry>& cache, std::string_view folder) {
    const std::string keep = cursor_name(pane);
    pane.entries.clear();
    if (!folder.empty()) pane.entries.push_back({"..", 0, EntryKind::Up});
    for (const CacheEntry& e : cache) {
        // Only paths strictly inside folder are used, and the rest gives a file name or its first
        // sub-folder name: under "a/", "a/b/c.txt" shows folder "b".
        if (e.path.size() <= folder.size() || !e.path.starts_with(folder)) continue;
        std::string_view rest = std::string_view(e.path).substr(folder.size());
        const size_t slash = rest.find('/');
        const bool is_folder = slash != std::string_view::npos;
        const std::string name(rest.substr(0, std::min(is_folder ? slash : rest.size(), kCachePathLimit)));
        const EntryKind kind = is_folder ? EntryKind::Folder : EntryKind::File;
        // Many cache paths share the same first component, so each name and kind is listed only
        // once.
        if (std::ranges::any_of(pane.entries,
                                [&](const Entry& x) { return x.kind == kind && x.name == name; }))
            continue;
        if (pane.entries.size() >= kListLimit) break;
        pane.entries.push_back({name, is_folder ? 0 : e.size, kind});
    }
    sort_entries(pane.entries);
    restore_cursor(pane, keep);
    // first is kept but pulled back inside the new length of the list.
    pane.first = std::clamp(pane.first, 0, std::max(0, static_cast<int>(pane.entries.size()) - 1));
}

void rebuild_local(Pane& pane, const std::vector<LocalItem>& items, bool at_root, bool keep) {
    // Without keep, the cursor and the marks are dropped and the list scrolls to the top.
    const std::string cursor = keep ? cursor_name(pane) : std::string();
    std::vector<std::string> marked;
    if (keep)
        for (const Entry& e : pane.entries)
            if (e.marked) marked.push_back(e.name);
    pane.entries.clear();
    if (!at_root) pane.entries.push_back({"..", 0, EntryKind::Up});
    for (const LocalItem& item : items) {
        if (pane.entries.size() >= kListLimit) break;
        // The list limit also counts the '..' row.
        if (item.name.size() > kLocalNameLimit || item.name.starts_with('.')) continue;
        Entry e{item.name, item.folder ? 0 : item.size, item.folder ? EntryKind::Folder : EntryKind::File};
        e.marked = std::ranges::find(marked, item.name) != marked.end();
        pane.entries.push_back(std::move(e));
    }
    sort_entries(pane.entries);
    restore_cursor(pane, cursor);
    if (!keep) pane.first = 0;
}

std::vector<int> selection(const Pane& pane) {
    std::vector<int> out;
    for (size_t i = 0; i < pane.entries.size(); ++i)
        if (pane.entries[i].marked && pane.entries[i].kind != EntryKind::Up)
            out.push_back(static_cast<int>(i));
    // With nothing marked, the cursor row is the selection, unless it is '..'.
    if (out.empty() && pane.cursor >= 0 && pane.cursor < static_cast<int>(pane.entries.size()) &&
        pane.entries[static_cast<size_t>(pane.cursor)].kind != EntryKind::Up)
        out.push_back(pane.cursor);
    return out;
}

void click_row(Pane& pane, int row, bool ctrl, bool shift) {
    if (row < 0 || row >= static_cast<int>(pane.entries.size())) return;
    std::vector<Entry>& entries = pane.entries;
    const auto up = [&](int i) { return entries[static_cast<size_t>(i)].kind == EntryKind::Up; };
    // Ctrl toggles the clicked row and also marks the previous cursor row, so a Ctrl-click after a
    // plain click keeps both; the cursor moves to the row only when the row ends up marked.
    if (ctrl && !up(row)) {
        if (pane.cursor >= 0 && pane.cursor < static_cast<int>(entries.size()) && !up(pane.cursor))
            entries[static_cast<size_t>(pane.cursor)].marked = true;
        Entry& e = entries[static_cast<size_t>(row)];
        e.marked = !e.marked;
        pane.cursor = e.marked ? row : -1;
        return;
    }
    // Shift marks the range from the cursor to the row (except '..') and clears every other mark,
    // leaving the cursor in place so another Shift-click can change the range.
    if (shift && pane.cursor >= 0 && pane.cursor < static_cast<int>(entries.size())) {
        const int from = std::min(pane.cursor, row), to = std::max(pane.cursor, row);
        for (int i = 0; i < static_cast<int>(entries.size()); ++i)
            entries[static_cast<size_t>(i)].marked = i >= from && i <= to && !up(i);
        return;
    }
    for (Entry& e : entries) e.marked = false;
    pane.cursor = row;
}

// [Session]

void log_line(Session& s, std::string_view text) {
    // The log holds at most kLogLines lines, dropping the oldest, and each line is cut to
    // kLogLineLimit bytes.
    if (s.log.size() >= kLogLines) s.log.pop_front();
    s.log.emplace_back(text.substr(0, kLogLineLimit));
}

void reset_queue(Session& s) {
    // Also clears the flags that hold up queue_step; the transfer under way is left as it is.
    s.queue = Queue{};
    s.awaiting_reply = false;
    s.prompt_pending = false;
    s.replace_all = false;
}

// [Listings]

void on_listing(Session& s, Host& host, const std::vector<std::string>& fields) {
    if (fields.size() < 5) return;
    // The first listing after connect completes the login, then asks for the current folder's
    // sub-folders.
    const bool fresh = !s.logged_in;
    if (fresh) log_in(s, host);
    s.used = number(fields[1]);
    s.quota = number(fields[2]);
    // This listing replaces the file entries; folders come from folder listings and stay.
    std::erase_if(s.cache, [](const CacheEntry& e) { return !e.folder(); });
    std::string_view listing = fields[4];
    while (!listing.empty() && s.cache.size() < kCacheLimit) {
        const size_t end = listing.find(';');
        const std::string_view item = listing.substr(0, end);
        // Items are separated by ';' and read as "path:size"; an item without ':' gets size 0.
        listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
        const size_t colon = item.find(':');
        const std::string path(item.substr(0, std::min(colon, kCachePathLimit)));
        // Empty and duplicate paths are skipped, and parsing stops once the cache holds
        // kCacheLimit entries.
        if (path.empty() || cached(s.cache, path)) continue;
        const int64_t size = colon == std::string_view::npos ? 0 : number(item.substr(colon + 1));
        // A path that ends in "/" would read as a folder: files keep a size of at least 0.
        s.cache.push_back({path, std::max<int64_t>(0, size)});
    }
    // The folder moves up to the nearest one that still holds something.
    while (!s.remote_folder.empty() && std::ranges::none_of(s.cache, [&](const CacheEntry& e) {
        return e.path.starts_with(s.remote_folder);
    })) {
        // For "a/b/" with nothing left under it, pop_back gives "a/b" and the cut gives "a/".
        s.remote_folder.pop_back();
        const size_t slash = s.remote_folder.find_last_of('/');
        s.remote_folder.resize(slash == std::string::npos ? 0 : slash + 1);
    }
    rebuild_remote(s.remote, s.cache, s.remote_folder);
    for (Entry& e : s.remote.entries) e.marked = false;
    s.awaiting_reply = false;
    if (fresh) host.send({"FTPLIST", wire_path(s.remote_folder)});
}

void on_folder_listing(Session& s, Host& host, const std::vector<std::string>& fields) {
    if (fields.size() < 6) return;
    std::string_view folder_field = fields[1];
    if (folder_field.starts_with('/')) folder_field.remove_prefix(1);
    const std::string folder(folder_field.substr(0, kCachePathLimit));
    if (!s.logged_in) log_in(s, host);
    s.used = number(fields[2]);
    s.quota = number(fields[3]);
    // The folder's own sub-folders are read again from this listing.
    for (size_t i = 0; i < s.cache.size();) {
        const std::string& p = s.cache[i].path;
        // Only a cached folder exactly one level down counts: for folder "a/", "a/b/" is removed,
        // but "a/b/c/" and files stay.
        const bool direct = s.cache[i].folder() && p.size() > folder.size() && p.starts_with(folder) &&
                            p.find('/', folder.size()) == p.size() - 1;
        if (direct) {
            // Swap-with-last removal changes the cache order, which sort_entries hides in the
            // pane.
            s.cache[i] = s.cache.back();
            s.cache.pop_back();
        } else {
            ++i;
        }
    }
    std::string_view listing = fields[5];
    while (!listing.empty()) {
        const size_t end = listing.find(';');
        std::string_view item = listing.substr(0, end);
        listing = end == std::string_view::npos ? std::string_view() : listing.substr(end + 1);
        const size_t colon = item.find(':');
        // Only items whose character after the second ':' is '1' become cached folders with size
        // -1.
        if (colon == std::string_view::npos) continue;
        const std::string_view name = item.substr(0, std::min(colon, kListedNameLimit));
        item.remove_prefix(colon + 1);
        const size_t flag_at = item.find(':');
        const char flag =
            flag_at == std::string_view::npos || flag_at + 1 >= item.size() ? '0' : item[flag_at + 1];
        const std::string path = folder + std::string(name) + "/";
        if (flag == '1' && !name.empty() && path.size() <= kCachePathLimit && !cached(s.cache, path) &&
            s.cache.size() < kCacheLimit)
            s.cache.push_back({path, -1});
    }
    // The pane is rebuilt only when this listing is for the folder on screen.
    if (folder == s.remote_folder) rebuild_remote(s.remote, s.cache, s.remote_folder);
    s.awaiting_reply = false;
}

// [Building]

void enqueue_uploads(Session& s, Host& host, const std::string& local_folder,
                     const std::vector<LocalItem>& items, bool sync) {
    if (!s.logged_in || !s.idle()) return;
    // Each command starts from an empty queue, so the counts and replace_all begin fresh.
    reset_queue(s);
    for (const LocalItem& item : items)
        enqueue_upload(s, host, join_local(local_folder, item.name), item, s.remote_folder, 0, sync);
    log_queued(s, "Отправка");
}

void enqueue_downloads(Session& s, const std::vector<CacheEntry>& chosen, const std::string& local_folder) {
    if (!s.logged_in || !s.idle()) return;
    reset_queue(s);
    for (const CacheEntry& e : chosen) enqueue_download(s, e.path, e.size, local_folder);
    log_queued(s, "Приём");
}

void enqueue_deletes(Session& s, const std::vector<CacheEntry>& chosen) {
    if (!s.logged_in || !s.idle()) return;
    reset_queue(s);
    for (const CacheEntry& e : chosen) {
        if (!e.folder()) {
            add_job(s, Job::DeleteFile, {}, e.path, 0);
            continue;
        }
        // Cached files under the folder are deleted first, then its cached sub-folders in reverse
        // cache order, then the folder itself without its trailing '/'.
        for (const CacheEntry& c : s.cache)
            if (!c.folder() && c.path.starts_with(e.path)) add_job(s, Job::DeleteFile, {}, c.path, 0);
        for (auto it = s.cache.rbegin(); it != s.cache.rend(); ++it)
            if (it->folder() && it->path.size() > e.path.size() && it->path.starts_with(e.path))
                add_job(s, Job::DeleteFolder, {}, it->path.substr(0, it->path.size() - 1), 0);
        add_job(s, Job::DeleteFolder, {}, e.path.substr(0, e.path.size() - 1), 0);
    }
}

void synchronise(Session& s, Host& host, const std::string& local_folder,
                 const std::vector<LocalItem>& items) {
    if (!s.logged_in || !s.idle() || items.empty()) return;
    log_line(s, "Синхронизация: отправляю новые и изменённые файлы этой папки...");
    enqueue_uploads(s, host, local_folder, items, true);
    // A sync that queued anything replaces without asking, and the "all up to date" line is left
    // out when names were skipped.
    if (!s.queue.empty())
        s.replace_all = true;
    else if (s.queue.skipped == 0)
        log_line(s, "Синхронизация: на сервере уже всё свежее.");
}

// [Stepping]

double line_speed(int bits_per_second, bool connected) {
    // Bits per second over 10, times 0.85: 28800 gives 2448 bytes per second.
    return connected ? bits_per_second / 10.0 * 0.85 : 0;
}

void frame(Session& s, Host& host, double dt, int bits_per_second, bool connected) {
    if (s.awaiting_reply) {
        s.reply_timer += dt;
        // Giving up on a reply frees queue_step to go on.
        if (s.reply_timer > kReplyTimeout) {
            s.awaiting_reply = false;
            log_line(s, "500 Сервер не ответил на команду.");
        }
    }
    queue_step(s, host);
    // A lost modem line ends the session, clearing the cache, the pane, the transfer and the
    // queue.
    if (s.logged_in && !connected) {
        drop_session(s);
        log_line(s, "421 Соединение потеряно: модем положил трубку.");
        return;
    }
    const double speed = line_speed(bits_per_second, connected);
    if (s.transfer.state == TransferState::Upload) upload_step(s, host, speed, dt);
    if (s.transfer.state == TransferState::Download) download_step(s, host, speed, dt);
}

void answer_replace(Session& s, Host& host, ReplaceAnswer answer) {
    if (!s.prompt_pending) return;
    s.prompt_pending = false;
    Queue& q = s.queue;
    switch (answer) {
        case ReplaceAnswer::Replace:
            ++q.files_started;
            // Replace starts the paused entry and moves past it; All only sets replace_all, so
            // queue_step starts the entry on its next call.
            start_upload(s, host, q.entries[q.position++]);
            break;
        case ReplaceAnswer::All:
            s.replace_all = true;
            break;
        case ReplaceAnswer::Skip:
            // Skip takes the entry's file and bytes out of the queued counts.
            --q.files_queued;
            q.bytes_queued -= q.entries[q.position++].size;
            break;
        case ReplaceAnswer::Cancel:
            log_line(s, "Передача отменена.");
            reset_queue(s);
            break;
        case ReplaceAnswer::Close:
            reset_queue(s);
            break;
    }
}

void stop(Session& s) {
    // Nothing runs when idle, so no line is logged.
    if (s.idle()) return;
    s.transfer = Transfer{};
    reset_queue(s);
    log_line(s, "426 Передача прервана.");
}

void drop_session(Session& s) {
    s.remote_folder.clear();
    s.logged_in = false;
    s.cache.clear();
    s.remote = Pane{};
    s.transfer = Transfer{};
    reset_queue(s);
}

// [Replies]

void on_reply(Session& s, Host& host, const std::vector<std::string>& fields) {
    const std::string_view name = field(fields, 0);
    if (name == "FTPACK") {
        on_ack(s, host, fields);
    } else if (name == "FTPDATA") {
        on_data(s, fields);
    } else if (name == "FTPOK" && fields.size() >= 2) {
        std::string text = std::string("250 ").append(fields[1]);
        if (fields.size() >= 3) text.append(" ").append(fields[2]);
        text.append(" — готово.");
        log_line(s, std::string_view(text).substr(0, kOkLineLimit));
    } else if (name == "FTPERR") {
        const std::string_view text = fields.size() >= 2 ? std::string_view(fields[1]) : "Ошибка.";
        log_line(s, text);
        s.transfer = Transfer{};
        // An error that answers an awaited command only clears the wait; otherwise a running queue
        // is emptied unless the text starts with '5', in which case queue_step goes on to the next
        // job.
        if (s.awaiting_reply)
            s.awaiting_reply = false;
        else if (!s.queue.empty() && !text.starts_with('5'))
            reset_queue(s);
        if (!s.logged_in) host.play(35, 0.25f);
    }
}

// [Texts]

int64_t kilobytes(int64_t bytes) {
    // Rounds up and counts negatives as 0: 1 byte is 1 KB, 1024 is 1, 1025 is 2.
    return (std::max<int64_t>(bytes, 0) + 1023) / 1024;
}

std::string size_text(int64_t bytes) {
    // Below 1024 bytes the exact count is shown; otherwise the rounded-up kilobytes.
    return bytes < 1024 ? std::to_string(bytes).append(" Б") : std::to_string(kilobytes(bytes)).append(" КБ");
}

} // namespace ftp
