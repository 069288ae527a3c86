/*
 * Runs per-player file hosting over the game protocol, with FTP-style command and reply lines.
 * command routes each FTP line. FTPOPEN checks the host, that the nick is the connection's own and
 * the password (asynchronously through Accounts), then keeps a Session under the client id. Every
 * other command needs that session and a dial-up line that reaches the host; it reloads the site
 * from Storage, checks the path with site_names, and answers FTPERR or FTPOK plus a fresh listing.
 * Uploads build up in the Session piece by piece, and find_site_file serves the stored files to
 * the web side by nick.
 */
#include "sites.h"

#include "log.h"
#include "nick.h"

#include "common/base64.h"
#include "common/site_names.h"
#include "common/text.h"

#include <algorithm>
#include <limits>

namespace {

using site_names::Kind;
using site_names::PathProblem;

// The only host FTPOPEN accepts, compared without regard to case; a session also needs the
// player's line to reach it.
constexpr std::string_view kHost = "ftp.frinet.free";

// The whole listing goes in one FTPLS line: every entry a path (no leading '/'), ':', six digits, ';'.
static_assert(Sites::kEntryLimit * (site_names::kPathLimit - 1 + 8) + 64 <= dgc::kServerLimits.line_bytes);
// Keeps every file size within the six digits that the listing layout above budgets for.
static_assert(Sites::kFileLimit < 1000000);

// Each refusal goes out as an FTPERR text that starts with an FTP-style three-digit reply code.
const char* const kNoSession = "530 Сначала войдите: сервер, логин и пароль.";
const char* const kGuest = "530 Хостинг только для жителей: войдите в игру под своим ником.";
const char* const kUnknownHost = "530 Нет такого сервера. FTP Фринета: ftp.frinet.free.";
const char* const kBadLogin = "530 Неверный логин или пароль.";
const char* const kOffline = "421 Нет связи с Интернетом.";
const char* const kLimited = "421 Слишком много попыток входа. Подождите несколько минут.";
const char* const kBusy = "421 Сервер занят. Попробуйте ещё раз через минуту.";
const char* const kTooFast = "421 Слишком много файлов сразу. Подождите немного.";
const char* const kFailed = "451 Ошибка на сервере. Попробуйте позже.";
const char* const kOutOfOrder = "451 Куски файла пришли не по порядку: закачка прервана.";
const char* const kBadCommand = "501 Неверная команда.";
const char* const kNoFolder = "550 Нет такой папки.";
const char* const kNoFile = "550 Нет такого файла.";
const char* const kNameTaken = "550 Это имя на сервере уже занято.";
const char* const kNotEmpty = "550 Папка не пуста.";
const char* const kTooBig = "552 Файл больше 200 КБ.";
const char* const kPastEnd = "552 Кусок выходит за конец файла: закачка прервана.";
const char* const kTooMany = "552 На сайте не больше 600 файлов и папок.";
const char* const kBadName = "553 Имена — латиница, цифры, _ и -; файлы — htm, html, txt, gif, jpg и др.";
const char* const kTooDeep = "553 Не больше 5 уровней папок.";
const char* const kTooLong = "553 Путь длиннее 99 знаков.";

std::string num(int64_t v) {
    return std::to_string(v);
}

// Linear scan by exact path, which has no leading '/'; returns null when there is no such entry.
const SiteEntry* find(const std::vector<SiteEntry>& site, std::string_view path) {
    const auto it =
        std::find_if(site.begin(), site.end(), [&](const SiteEntry& e) { return e.path == path; });
    return it == site.end() ? nullptr : &*it;
}

// The root ("") is always there.
bool has_folder(const std::vector<SiteEntry>& site, std::string_view path) {
    if (path.empty()) return true;
    const SiteEntry* e = find(site, path);
    return e && e->folder;
}

// "a/b/c" gives "a/b", and "a" gives "", the root.
std::string parent_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Anywhere below the folder ("" the root).
bool inside(std::string_view path, std::string_view folder) {
    // Strictly below the folder: with folder "a", "a/b" is inside, while "ab" (its '/' check
    // fails) and "a" itself are not.
    return folder.empty() ||
           (path.size() > folder.size() + 1 && path.starts_with(folder) && path[folder.size()] == '/');
}

// Bytes in use on the site: the sum of every entry's size.
int64_t used(const std::vector<SiteEntry>& site) {
    int64_t bytes = 0;
    for (const SiteEntry& e : site) bytes += e.size;
    return bytes;
}

} // namespace

// FTPCLOSE and FTPOPEN work without a session; anything else without one gets kNoSession. If the
// line no longer reaches the host, the session is erased, together with any upload in progress.
void Sites::command(Player& p, const dgc::Line& line) {
    const std::string_view name = line.name();
    if (name == "FTPCLOSE") return end_session(p);
    if (name == "FTPOPEN") return open(p, line);
    const auto it = sessions_.find(p.id);
    if (it == sessions_.end()) return error(p, kNoSession);
    if (!line_up(p)) {
        sessions_.erase(it);
        return error(p, kOffline);
    }
    Session& s = it->second;
    if (name == "FTPLIST") {
        list(p, s, line[1]);
    } else if (name == "FTPMKD") {
        make_folder(p, s, line[1]);
    } else if (name == "FTPDEL") {
        remove(p, s, line[1], false, false);
    } else if (name == "FTPRMD") {
        remove(p, s, line[1], true, line[2] == "r");
    } else if (name == "FTPGET") {
        get(p, s, line[1]);
    } else if (name == "FTPPUT") {
        put(p, s, line);
    } else {
        error(p, kBadCommand);
    }
}

// Drops sessions whose client is gone or whose line no longer reaches the host.
void Sites::tick() {
    std::erase_if(sessions_, [&](const auto& entry) {
        const Player* p = players_.find(entry.first);
        return !p || !line_up(*p);
    });
}

// Only users, never guests, and only while the account's dial-up line reaches the host.
bool Sites::line_up(const Player& p) const {
    return p.user && reaches(dialup_.line_reach(p.account), kHost);
}

void Sites::error(Player& p, std::string_view text) {
    players_.send(p, {"FTPERR", text});
}

// Turns each path problem into its refusal text; the return after the switch covers values outside
// the enum.
bool Sites::clean_path(Player& p, std::string_view path, Kind kind, std::string& clean) {
    switch (site_names::check_path(path, kind, clean)) {
        case PathProblem::None:
            return true;
        case PathProblem::Name:
            error(p, kBadName);
            return false;
        case PathProblem::TooDeep:
            error(p, kTooDeep);
            return false;
        case PathProblem::TooLong:
            error(p, kTooLong);
            return false;
    }
    return false;
}

bool Sites::load(Player& p, int64_t account, std::vector<SiteEntry>& site) {
    if (storage_.load_site(account, site) == StoreResult::Ok) return true;
    error(p, kFailed);
    return false;
}

// FTPLS used quota "" listing: every file as "path:size;".
void Sites::send_files(Player& p, const std::vector<SiteEntry>& site) {
    // Example: files "a.htm" of 120 bytes and "img/b.gif" of 900 give "a.htm:120;img/b.gif:900;".
    // Folders are left out.
    std::string listing;
    for (const SiteEntry& e : site)
        if (!e.folder) listing += e.path + ":" + num(e.size) + ";";
    players_.send(p, {"FTPLS", num(used(site)), num(settings_.quota), "", listing});
}

// FTPDIR "/folder/" used quota "" listing: what is directly in it as "name:size:flag;", 1 a folder.
void Sites::send_folder(Player& p, const std::vector<SiteEntry>& site, const std::string& folder) {
    std::string listing;
    for (const SiteEntry& e : site) {
        if (!inside(e.path, folder)) continue;
        // start skips "folder/"; an entry with another '/' after it is deeper and skipped. With
        // folder "a", entry "a/b/c" is skipped, and folder "a/b" is listed as "b:0:1;" when its
        // size is 0.
        const size_t start = folder.empty() ? 0 : folder.size() + 1;
        if (e.path.find('/', start) != std::string::npos) continue;
        listing += e.path.substr(start) + ":" + num(e.size) + (e.folder ? ":1;" : ":0;");
    }
    players_.send(p, {"FTPDIR", folder.empty() ? "/" : "/" + folder + "/", num(used(site)),
                      num(settings_.quota), "", listing});
}

void Sites::open(Player& p, const dgc::Line& line) {
    // Any earlier session ends first, so a failed FTPOPEN leaves the client with no session.
    end_session(p);
    if (!p.user) return error(p, kGuest);
    if (!line_up(p)) return error(p, kOffline);
    if (!text::iequals_1251(line[1], kHost)) return error(p, kUnknownHost);
    // Only the connection's own account: a site is never written with another account's password.
    if (nick_key(line[2]) != nick_key(p.nick)) {
        LOG_INFO("client %u: FTP log-in as another account refused", p.id);
        return error(p, kBadLogin);
    }
    // The account is captured so the callback can tell whether the connection changed accounts
    // during the check.
    const int64_t account = p.account;
    accounts_.check_password(p, line[3], [this, account](Player& q, Accounts::PasswordCheck verdict) {
        switch (verdict) {
            case Accounts::PasswordCheck::Right:
                break;
            case Accounts::PasswordCheck::Wrong:
                LOG_INFO("client %u: wrong FTP password", q.id);
                return error(q, kBadLogin);
            case Accounts::PasswordCheck::Limited:
                return error(q, kLimited);
            case Accounts::PasswordCheck::Busy:
                return error(q, kBusy);
            case Accounts::PasswordCheck::Failed:
                return error(q, kFailed);
        }
        // The check may have taken a while: the client must still be that account on-line.
        if (!line_up(q) || q.account != account) return error(q, kOffline);
        std::vector<SiteEntry> site;
        if (!load(q, account, site)) return;
        // A new session with no upload in progress, replacing any that this client id had.
        sessions_[q.id] = Session{account, {}, 0, {}};
        LOG_INFO("client %u: FTP session of %s", q.id, log_text(q.nick).c_str());
        send_files(q, site);
    });
}

void Sites::list(Player& p, Session& s, std::string_view folder) {
    std::vector<SiteEntry> site;
    // No argument lists every file; "/" lists the root, with clean left empty; "a/" is cut to "a"
    // before the check.
    if (folder.empty()) {
        if (load(p, s.account, site)) send_files(p, site);
        return;
    }
    std::string clean;
    if (folder != "/") {
        if (folder.back() == '/') folder.remove_suffix(1);
        if (!clean_path(p, folder, Kind::Folder, clean)) return;
    }
    if (!load(p, s.account, site)) return;
    if (!has_folder(site, clean)) return error(p, kNoFolder);
    send_folder(p, site, clean);
}

// The parent folder must exist, the name must be free, and the site must have room for one more
// entry. Storage can still report the name taken.
void Sites::make_folder(Player& p, Session& s, std::string_view path) {
    std::string clean;
    std::vector<SiteEntry> site;
    if (!clean_path(p, path, Kind::Folder, clean) || !load(p, s.account, site)) return;
    const std::string parent = parent_of(clean);
    if (!has_folder(site, parent)) return error(p, kNoFolder);
    if (find(site, clean)) return error(p, kNameTaken);
    if (site.size() >= kEntryLimit) return error(p, kTooMany);
    switch (storage_.make_site_folder(s.account, clean)) {
        case StoreResult::Ok:
            break;
        case StoreResult::Taken:
            return error(p, kNameTaken);
        default:
            return error(p, kFailed);
    }
    players_.send(p, {"FTPOK", "MKD", "/" + clean});
    if (load(p, s.account, site)) send_folder(p, site, parent);
}

void Sites::remove(Player& p, Session& s, std::string_view path, bool folder, bool recursive) {
    std::string clean;
    if (!clean_path(p, path, folder ? Kind::Folder : Kind::File, clean)) return;
    std::vector<SiteEntry> site;
    // Only a non-recursive folder removal is checked here for existence and emptiness; files and
    // recursive removals rely on Storage reporting NotFound.
    if (folder && !recursive) {
        if (!load(p, s.account, site)) return;
        if (!has_folder(site, clean)) return error(p, kNoFolder);
        if (std::any_of(site.begin(), site.end(), [&](const SiteEntry& e) { return inside(e.path, clean); }))
            return error(p, kNotEmpty);
    }
    switch (storage_.remove_site_entry(s.account, clean, folder)) {
        case StoreResult::Ok:
            break;
        case StoreResult::NotFound:
            return error(p, folder ? kNoFolder : kNoFile);
        default:
            return error(p, kFailed);
    }
    players_.send(p, {"FTPOK", folder ? "RMD" : "DELE", "/" + clean});
    if (!load(p, s.account, site)) return;
    // A folder's parent shows it gone; the whole listing shows a file gone.
    if (folder)
        send_folder(p, site, parent_of(clean));
    else
        send_files(p, site);
}

// The download is refused only if no piece allowance is available up front; after that, every
// piece is charged. Pieces are kPieceBytes of raw bytes each, base64-encoded, and the do-while
// sends an empty file as one empty piece at offset 0.
void Sites::get(Player& p, Session& s, std::string_view path) {
    std::string clean, bytes;
    if (!clean_path(p, path, Kind::File, clean)) return;
    switch (storage_.load_site_file(s.account, clean, bytes)) {
        case StoreResult::Ok:
            break;
        case StoreResult::NotFound:
            return error(p, kNoFile);
        default:
            return error(p, kFailed);
    }
    // Sent whole, like a picture, from the same share of the player's pieces.
    const TimePoint now = players_.now();
    if (!p.web_pictures.available(now)) return error(p, kTooFast);
    const std::string wire = "/" + clean, total = num(static_cast<int64_t>(bytes.size()));
    size_t offset = 0;
    do {
        p.web_pictures.charge(now);
        players_.send(p, {"FTPDATA", wire, total, num(static_cast<int64_t>(offset)),
                          base64::encode(std::string_view(bytes).substr(offset, kPieceBytes))});
        offset += kPieceBytes;
    } while (offset < bytes.size());
}

// Refusals are checked in this order: missing parent, a folder in the way, then the entry count,
// which only counts against a new name.
bool Sites::room_for(Player& p, const std::vector<SiteEntry>& site, const std::string& path, int64_t size) {
    const SiteEntry* there = find(site, path);
    const char* refusal = nullptr;
    if (!has_folder(site, parent_of(path)))
        refusal = kNoFolder;
    else if (there && there->folder)
        refusal = kNameTaken;
    else if (!there && site.size() >= kEntryLimit)
        refusal = kTooMany;
    if (refusal) {
        error(p, refusal);
        return false;
    }
    const int64_t taken = used(site);
    // A replaced file's old size is freed first: with a quota of 1000, 900 used and a 300-byte
    // file replaced by 350 bytes, 900 - 300 + 350 = 950 fits.
    if (taken - (there ? there->size : 0) + size <= settings_.quota) return true;
    // Use is rounded up to whole KB, so 1025 bytes shows as 2.
    error(p, "552 Не хватает места: занято " + num((taken + 1023) / 1024) + " из " +
                 num(settings_.quota / 1024) + " КБ.");
    return false;
}

// FTPPUT path total offset piece: the pieces of one file in order, each acknowledged with FTPACK;
// the last one writes the file. Whatever goes wrong ends the upload: the client starts it again.
void Sites::put(Player& p, Session& s, const dgc::Line& line) {
    // Assigning a fresh string, not clearing, also releases the memory reserved for the upload.
    const auto drop = [&s] {
        s.upload_path.clear();
        s.upload = std::string();
    };
    const auto fail = [&](std::string_view text) {
        drop();
        error(p, text);
    };
    std::string clean;
    // Even a bad path ends any upload in progress.
    if (!clean_path(p, line[1], Kind::File, clean)) return drop();
    constexpr int64_t kAny = std::numeric_limits<int64_t>::max();
    int64_t total = 0, offset = 0;
    const std::optional<std::string> piece = base64::decode_strict(line[4]);
    // Sizes and offsets must parse as non-negative integers, and the piece must be strict base64.
    if (!text::parse_number(line[2], total, int64_t{0}, kAny) ||
        !text::parse_number(line[3], offset, int64_t{0}, kAny) || !piece)
        return fail(kBadCommand);
    if (total > kFileLimit) return fail(kTooBig);
    std::vector<SiteEntry> site;
    // Offset 0 always starts over. Room is checked against the declared total before any bytes are
    // kept, and that total is reserved at once.
    if (offset == 0) {
        drop();
        if (!load(p, s.account, site) || !room_for(p, site, clean, total)) return;
        s.upload_path = clean;
        s.upload_total = total;
        s.upload.reserve(static_cast<size_t>(total));
    } else if (clean != s.upload_path || total != s.upload_total ||
               offset != static_cast<int64_t>(s.upload.size())) {
        return fail(kOutOfOrder);
    }
    // A piece may not run past the declared total; an upload with a total of 0 finishes on its
    // empty first piece.
    if (static_cast<int64_t>(piece->size()) > total - offset) return fail(kPastEnd);
    s.upload += *piece;
    const std::string wire = "/" + clean;
    const auto received = static_cast<int64_t>(s.upload.size());
    // Each unfinished piece is acknowledged with the byte count so far and "0"; the final one gets
    // "1".
    if (received < total) return players_.send(p, {"FTPACK", wire, num(received), "0"});

    // The bytes are moved out and the session's upload state cleared before the save, so a refusal
    // from here on leaves no half-finished upload behind.
    const std::string bytes = std::move(s.upload);
    drop();
    // Checked again: the site may have changed since the first piece.
    if (!load(p, s.account, site) || !room_for(p, site, clean, total)) return;
    switch (storage_.save_site_file(s.account, clean, bytes, unix_now())) {
        case StoreResult::Ok:
            break;
        case StoreResult::Taken:
            return error(p, kNameTaken);
        default:
            return error(p, kFailed);
    }
    LOG_INFO("client %u: FTP upload %s, %lld bytes", p.id, wire.c_str(), static_cast<long long>(total));
    players_.send(p, {"FTPACK", wire, num(total), "1"});
    if (load(p, s.account, site)) send_files(p, site);
}

// [the web] -------------------------------------------------------------------------------------

SiteFile find_site_file(Storage& storage, std::string_view nick, std::string_view path, std::string& bytes) {
    // Unknown and banned nicks both look missing to the web. A path with no file is reported as a
    // folder only if one exists under that name, and the empty root path is Missing.
    Account account;
    switch (storage.find_account(nick_key(nick), account)) {
        case StoreResult::Ok:
            break;
        case StoreResult::NotFound:
            return SiteFile::Missing;
        default:
            return SiteFile::Failed;
    }
    if (account.banned) return SiteFile::Missing;
    switch (storage.load_site_file(account.id, path, bytes)) {
        case StoreResult::Ok:
            return SiteFile::Found;
        case StoreResult::NotFound:
            break;
        default:
            return SiteFile::Failed;
    }
    std::vector<SiteEntry> site;
    if (storage.load_site(account.id, site) != StoreResult::Ok) return SiteFile::Failed;
    return has_folder(site, path) && !path.empty() ? SiteFile::Folder : SiteFile::Missing;
}
