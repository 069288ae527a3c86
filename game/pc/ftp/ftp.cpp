// The FTP client's session: the disk under the documents root, the commands of its buttons and
// keys, and the row in the table of programs. The window is drawn in ftp_window.cpp.
//
// Index: [Host] [Panes] [Commands] [Dialogs] [Row] [Public]
#include "game/pc/ftp/ftp.h"

#include "common/keys.h"
#include "common/site_names.h"
#include "game/game_state.h"
#include "game/net/link.h"
#include "game/pc/apps.h"
#include "game/pc/dialup/dialup.h"
#include "game/pc/fs/fs_rules.h"
#include "game/pc/ftp/ftp_local.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>

using ftp::Entry;
using ftp::EntryKind;

namespace ftp_client {

// In row_clicked, two clicks on the same row less than this many seconds apart count as a double
// click.
constexpr double kDoubleClick = 0.5;

// [Host]

bool connected(const GameState& game) {
    // Only a dial-up link in the Connected state counts; commands and the log hint both test this.
    return dialup_state(game) == dialup::State::Connected;
}

void DiskHost::send(const std::vector<std::string>& fields) {
    std::vector<std::string_view> views(fields.begin(), fields.end());
    send_fields(game_, views);
}

void DiskHost::play(int sound, float volume) {
    pc_play(game_.pc.ui, sound, volume);
}

bool DiskHost::read_file(const std::string& path, std::string& out, size_t max) {
    return plat::root_load(root(), path, out, max);
}

bool DiskHost::write_file(const std::string& path, const std::string& data) {
    return plat::root_save(root(), path, data);
}

bool DiskHost::make_folder(const std::string& path) {
    // The result of root_make_folder is not used; success is judged by statting the path
    // afterwards, so a folder that already exists also counts.
    plat::root_make_folder(root(), path);
    plat::RootEntry entry;
    return plat::root_stat(root(), path, entry) && entry.folder;
}

std::vector<ftp::LocalItem> DiskHost::list_folder(const std::string& path) {
    std::vector<plat::RootEntry> entries;
    // The platform listing is capped at four times the pane limit, and sizes are cut to their low
    // 32 bits.
    plat::root_list(root(), path, entries, ftp::kListLimit * 4);
    std::vector<ftp::LocalItem> items;
    for (const plat::RootEntry& e : entries)
        items.push_back({e.name, static_cast<int64_t>(e.size & 0xFFFFFFFF), e.folder});
    return items;
}

void DiskHost::ask_replace(const std::string& text) {
    FtpState& f = state(game_);
    // The session waits with prompt_pending until ftp::answer_replace is called, for example from
    // close_dialog.
    f.dialog = FtpDialog::Replace;
    f.dialog_text = text;
}

const std::string& DiskHost::root() const {
    return game_.pc.disk.root();
}

// [Panes]

void read_local(GameState& game, bool keep) {
    FtpState& f = state(game);
    DiskHost host(game);
    // An empty local_folder is the documents root, which gets no '..' row.
    ftp::rebuild_local(f.local, host.list_folder(f.local_folder), f.local_folder.empty(), keep);
}

void DiskHost::local_changed() {
    read_local(game_, true);
}

namespace {

void open_local(GameState& game, const Entry& e) {
    FtpState& f = state(game);
    if (e.kind == EntryKind::Up) {
        // Going up drops the last backslash-separated name, so "Sites\img" becomes "Sites" and a
        // top-level folder becomes the empty root.
        const size_t cut = f.local_folder.find_last_of('\\');
        f.local_folder.resize(cut == std::string::npos ? 0 : cut);
    } else {
        f.local_folder = f.local_folder.empty() ? e.name : f.local_folder + "\\" + e.name;
    }
    // The old cursor index means nothing in the new folder; read_local with keep false also
    // scrolls back to the top.
    f.local.cursor = -1;
    read_local(game, false);
    pc_play(game.pc.ui, pc_sound::click, 0.3f);
}

void open_remote(GameState& game, const Entry& e) {
    ftp::Session& s = state(game).session;
    if (e.kind == EntryKind::Up) {
        // A non-empty remote_folder ends in '/', so pop_back removes that slash and the cut keeps
        // everything up to the one before: "a/b/" becomes "a/".
        s.remote_folder.pop_back();
        const size_t slash = s.remote_folder.find_last_of('/');
        s.remote_folder.resize(slash == std::string::npos ? 0 : slash + 1);
    } else if (s.remote_folder.size() + e.name.size() + 1 <= ftp::kRemoteFolderLimit) {
        s.remote_folder += e.name + "/";
    }
    s.remote.cursor = -1;
    // The pane is filled from the cache at once, and FTPLIST then asks the server to refresh this
    // folder's sub-folders.
    ftp::rebuild_remote(s.remote, s.cache, s.remote_folder);
    send_message(game, {"FTPLIST", "/" + s.remote_folder});
    pc_play(game.pc.ui, pc_sound::click, 0.3f);
}

// The selected remote entries as cache entries (folders end in "/").
std::vector<ftp::CacheEntry> remote_selection(const FtpState& f) {
    std::vector<ftp::CacheEntry> out;
    for (int i : ftp::selection(f.session.remote)) {
        const Entry& e = f.session.remote.entries[static_cast<size_t>(i)];
        const bool folder = e.kind == EntryKind::Folder;
        // Files keep their listed size; folders get -1, the size that folder listings also store.
        out.push_back({f.session.remote_folder + e.name + (folder ? "/" : ""), folder ? -1 : e.size});
    }
    return out;
}

std::vector<ftp::LocalItem> local_items(const FtpState& f, bool selected_only) {
    std::vector<ftp::LocalItem> out;
    const auto add = [&](const Entry& e) {
        if (e.kind != EntryKind::Up) out.push_back({e.name, e.size, e.kind == EntryKind::Folder});
    };
    if (selected_only)
        for (int i : ftp::selection(f.local)) add(f.local.entries[static_cast<size_t>(i)]);
    else
        for (const Entry& e : f.local.entries) add(e);
    return out;
}

} // namespace

// [Commands]

void connect(GameState& game, bool quiet) {
    FtpState& f = state(game);
    if (!connected(game)) {
        if (!quiet) ftp::log_line(f.session, kNoLine);
        return;
    }
    if (f.login.empty() || f.password.empty()) {
        if (!quiet) ftp::log_line(f.session, "Впиши логин и пароль от почты @frinet.free.");
        return;
    }
    ftp::log_line(f.session, "Соединение с сервером...");
    f.session.remote_folder.clear();
    send_message(game, {"FTPOPEN", f.host, f.login, f.password});
}

void disconnect(GameState& game) {
    FtpState& f = state(game);
    send_message(game, {"FTPCLOSE"});
    ftp::drop_session(f.session);
    ftp::log_line(f.session, "221 До свидания.");
}

void upload(GameState& game, bool sync) {
    FtpState& f = state(game);
    DiskHost host(game);
    // Sync passes every local entry; otherwise only the marked ones are sent, or the one under the
    // cursor.
    if (sync)
        ftp::synchronise(f.session, host, f.local_folder, local_items(f, false));
    else
        ftp::enqueue_uploads(f.session, host, f.local_folder, local_items(f, true), false);
}

void download(GameState& game) {
    FtpState& f = state(game);
    ftp::enqueue_downloads(f.session, remote_selection(f), f.local_folder);
}

void ask_delete(GameState& game) {
    FtpState& f = state(game);
    const std::vector<int> chosen = ftp::selection(f.session.remote);
    // Nothing is asked when nothing is chosen, when not logged in, or when the session is not
    // idle.
    if (chosen.empty() || !f.session.logged_in || !f.session.idle()) return;
    const auto& entries = f.session.remote.entries;
    char text[200];
    // A single choice with the cursor set is named in the text; otherwise the count is shown, with
    // a note when any folder is among the choices.
    if (chosen.size() == 1 && f.session.remote.cursor >= 0) {
        const Entry& e = entries[static_cast<size_t>(chosen[0])];
        std::snprintf(text, sizeof text,
                      e.kind == EntryKind::Folder ? "Удалить папку «%s» со всем содержимым с сервера?"
                                                  : "Удалить файл «%s» с сервера?",
                      e.name.c_str());
    } else {
        const bool folders = std::ranges::any_of(
            chosen, [&](int i) { return entries[static_cast<size_t>(i)].kind == EntryKind::Folder; });
        std::snprintf(text, sizeof text, "Удалить с сервера выбранные объекты (%d)%s?",
                      static_cast<int>(chosen.size()), folders ? " вместе с содержимым папок" : "");
    }
    f.dialog = FtpDialog::Delete;
    f.dialog_text = text;
}

void refresh(GameState& game) {
    FtpState& f = state(game);
    read_local(game, true);
    if (f.session.logged_in) {
        // Both listings are requested: the whole tree and the current folder.
        send_message(game, {"FTPLIST"});
        send_message(game, {"FTPLIST", "/" + f.session.remote_folder});
    }
    ftp::log_line(f.session, "Обновлено.");
}

void make_remote_folder(GameState& game) {
    FtpState& f = state(game);
    // A name the site rule rejects leaves the dialog open so it can be corrected.
    const std::optional<std::string> name = site_names::clean_name(f.folder_name, site_names::Kind::Folder);
    if (!name) {
        ftp::log_line(f.session, "553 Имя папки: латиница, цифры, _ и -.");
        return;
    }
    const std::string path = f.session.remote_folder + *name;
    ftp::log_line(f.session, "MKD " + path);
    // The dialog closes without waiting for the server's reply.
    send_message(game, {"FTPMKD", "/" + path});
    f.dialog = FtpDialog::None;
}

// A click on a row: the pane becomes active; two on the same row within 0.5 s open it.
void row_clicked(GameState& game, bool remote, int row) {
    FtpState& f = state(game);
    PcUi& ui = game.pc.ui;
    ftp::Pane& pane = remote ? f.session.remote : f.local;
    f.remote_active = remote;
    // last_click is set to -1 after a double click, so a third quick click starts a new pair
    // instead of opening again.
    const bool twice =
        f.last_remote == remote && f.last_row == row && ui.in.time - f.last_click < kDoubleClick;
    f.last_remote = remote;
    f.last_row = row;
    f.last_click = twice ? -1 : ui.in.time;
    // click_row runs on both clicks, so the second click of a double click also updates the marks
    // and the cursor.
    ftp::click_row(pane, row, ui.in.ctrl, ui.in.shift);
    if (!twice) return;
    // Copied, because opening a folder rebuilds pane.entries, which would leave a reference
    // dangling.
    const Entry e = pane.entries[static_cast<size_t>(row)];
    if (e.kind != EntryKind::File) {
        remote ? open_remote(game, e) : open_local(game, e);
        return;
    }
    // A double-clicked file is transferred at once; clearing the marks and setting the cursor
    // makes it the only selected entry.
    if (!f.session.logged_in || !f.session.idle()) return;
    for (Entry& x : pane.entries) x.marked = false;
    pane.cursor = row;
    remote ? download(game) : upload(game, false);
}

// [Dialogs]

void close_dialog(GameState& game, bool reset) {
    FtpState& f = state(game);
    if (f.dialog == FtpDialog::Replace) {
        DiskHost host(game);
        // With reset (Escape) the answer is Close, which empties the queue silently; Cancel does
        // the same but also logs the cancellation.
        ftp::answer_replace(f.session, host, reset ? ftp::ReplaceAnswer::Close : ftp::ReplaceAnswer::Cancel);
    }
    f.dialog = FtpDialog::None;
}

void confirm_delete(GameState& game) {
    FtpState& f = state(game);
    f.dialog = FtpDialog::None;
    // remote_selection reads the marks and cursor as they stand when the deletion is confirmed.
    ftp::enqueue_deletes(f.session, remote_selection(f));
}

} // namespace ftp_client

namespace {

using namespace ftp_client;

// The number of seconds between automatic rereads of the local folder in ftp_frame.
constexpr double kRefreshEvery = 1.5;

// [Row]

bool row_is_open(const GameState& game) {
    return state(game).shown && !state(game).minimised;
}

bool row_contains(const GameState& game, int x, int y) {
    return row_is_open(game) && x >= kX && x < kX + kW && y >= kY && y < kY + kH;
}

void row_frame(GameState& game, bool active) {
    if (!row_is_open(game)) return;
    PcUi& ui = game.pc.ui;
    FtpState& f = state(game);
    ftp::Session& s = f.session;
    // Once the modem is up, the "no line" hint is replaced in place, but only while it is still
    // the last log line.
    if (connected(game) && !s.log.empty() && s.log.back() == kNoLine)
        s.log.back() = "Интернет подключён: нажми «Связь».";
    pc_window_frame(ui, kX, kY, kW, kH, title(game), active);
    // The minimise box is checked before the close box, and either one ends the frame without
    // drawing the body.
    if (pc_minimise_box(ui, 469, 7, active)) {
        f.minimised = true;
        return;
    }
    // Closing logs out and empties the queue; unlike disconnect, it keeps the cache and the remote
    // folder.
    if (active && pc_close_box_clicked(ui, kX, kY, kW)) {
        f.shown = false;
        if (s.logged_in) send_message(game, {"FTPCLOSE"});
        s.logged_in = false;
        ftp::reset_queue(s);
        return;
    }
    draw_body(game, active);
}

void move_cursor(ftp::Pane& pane, int step) {
    const int count = static_cast<int>(pane.entries.size());
    if (count == 0) return;
    // From cursor -1, a step of 1 or -1 both land on row 0 after clamping.
    pane.cursor = std::clamp(pane.cursor + step, 0, count - 1);
    for (Entry& e : pane.entries) e.marked = false;
    // Scrolls only as far as needed to keep the cursor within the kRows visible rows: with cursor
    // 15 and first 0, first becomes 5.
    pane.first = std::clamp(pane.first, pane.cursor - kRows + 1, pane.cursor);
}

void row_keys(GameState& game) {
    FtpState& f = state(game);
    PcUi& ui = game.pc.ui;
    if (!row_is_open(game)) return;
    // An open dialog takes all keys; Replace ignores them here.
    switch (f.dialog) {
        case FtpDialog::NewFolder: {
            const unsigned result = pc_edit_keys(ui, f.folder_edit, f.folder_name, 38, 0);
            if ((result & EditSubmit) && !f.folder_name.empty()) make_remote_folder(game);
            return;
        }
        case FtpDialog::Delete:
            if (ui.in.key(vk::Return)) confirm_delete(game);
            return;
        case FtpDialog::Replace:
            return;
        case FtpDialog::None:
            break;
    }
    if (ui.in.key(vk::F5)) refresh(game);
    ftp::Pane& pane = f.remote_active ? f.session.remote : f.local;
    // The list keys work when logged in or when no login field has focus, so they do not take
    // arrows or Enter from a field.
    if (f.session.logged_in || f.focus < 0) {
        if (ui.in.key(vk::Down)) move_cursor(pane, 1);
        if (ui.in.key(vk::Up)) move_cursor(pane, -1);
        if (ui.in.key(vk::Return) && pane.cursor >= 0 &&
            pane.cursor < static_cast<int>(pane.entries.size())) {
            const Entry e = pane.entries[static_cast<size_t>(pane.cursor)];
            if (e.kind != EntryKind::File) f.remote_active ? open_remote(game, e) : open_local(game, e);
        }
        // Backspace goes up only when the first row is '..', which is the case in every folder
        // except the top one.
        if (ui.in.key(vk::Back) && !pane.entries.empty() && pane.entries[0].kind == EntryKind::Up)
            f.remote_active ? open_remote(game, pane.entries[0]) : open_local(game, pane.entries[0]);
        if (ui.in.key(vk::Delete) && f.remote_active) ask_delete(game);
    }
    if (f.session.logged_in) return;
    // Before login, Tab first focuses the host field; after that Tab cycles host, login and
    // password, and Enter connects.
    if (f.focus < 0) {
        if (ui.in.chars().find('\t') != std::string_view::npos) f.focus = 0;
        return;
    }
    std::string* values[3] = {&f.host, &f.login, &f.password};
    const size_t at = static_cast<size_t>(f.focus);
    const unsigned result = pc_edit_keys(ui, f.field_edit[at], *values[at], kFieldLimits[at], 0);
    if (result & EditTab) f.focus = (f.focus + 1) % 3;
    if (result & EditSubmit) connect(game, true);
}

bool row_escape(GameState& game) {
    if (state(game).dialog == FtpDialog::None) return false;
    close_dialog(game, true);
    return true;
}

bool row_text_focus(const GameState& game) {
    const FtpState& f = state(game);
    // This is true while typed characters belong to this window: in the new-folder field, or in a
    // login field before login.
    return row_is_open(game) && (f.dialog == FtpDialog::NewFolder || (f.focus >= 0 && !f.session.logged_in));
}

void row_task_buttons(const GameState& game, std::vector<TaskButton>& out) {
    const FtpState& f = state(game);
    if (!f.shown) return;
    out.push_back(
        {KindFtp, 0, 7, "FTP-Курьер", row_is_open(game) && game.pc.ui.stack[kPcKinds - 1] == KindFtp});
}

void row_task_click(GameState& game, const TaskButton& button) {
    // Clicking a pressed button minimises the window, and clicking an unpressed one restores it.
    state(game).minimised = button.pressed;
}

const PcApp kRow{row_is_open, row_contains,   nullptr,          row_frame,     row_keys,
                 row_escape,  row_text_focus, row_task_buttons, row_task_click};

} // namespace

// [Public]

const PcApp& ftp_app() {
    return kRow;
}

void ftp_open_window(GameState& game) {
    FtpState& f = state(game);
    f.shown = true;
    f.minimised = false;
    // The first opening starts in the sites folder; later openings keep the folder last shown.
    if (f.local_folder.empty() && f.local.entries.empty()) f.local_folder = pcfs::kSitesFolder;
    read_local(game, false);
    ftp::Session& s = f.session;
    if (s.log.empty()) ftp::log_line(s, "FTP-Курьер 2.0. Сервер, логин и пароль — как у почты Фринета.");
    // The hint is added only when it is not already the last line, so repeated openings do not
    // stack it.
    if (!s.logged_in && !connected(game) && (s.log.empty() || s.log.back() != kNoLine))
        ftp::log_line(s, kNoLine);
}

void ftp_frame(GameState& game, float dt) {
    FtpState& f = state(game);
    DiskHost host(game);
    ftp::frame(f.session, host, dt, dialup_speed(game), connected(game));
    // The local folder is reread only while nothing is transferring, queued or being asked, and
    // only while the window is open.
    if (f.session.transfer.state == ftp::TransferState::None && f.session.queue.empty() &&
        f.dialog == FtpDialog::None && row_is_open(game)) {
        f.refresh_timer += dt;
        if (f.refresh_timer > kRefreshEvery) {
            f.refresh_timer = 0;
            read_local(game, true);
        }
    }
}

void ftp_on_message(GameState& game, const dgc::Line& line) {
    FtpState& f = state(game);
    DiskHost host(game);
    std::vector<std::string> fields;
    // The line's fields are copied into owned strings for the ftp:: handlers.
    for (size_t i = 0; i < line.size(); ++i) fields.emplace_back(line[i]);
    // Everything other than FTPLS and FTPDIR goes to on_reply, which ignores names it does not
    // know.
    if (line.name() == "FTPLS")
        ftp::on_listing(f.session, host, fields);
    else if (line.name() == "FTPDIR")
        ftp::on_folder_listing(f.session, host, fields);
    else
        ftp::on_reply(f.session, host, fields);
}
