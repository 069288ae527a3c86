// The FTP client's window and session: the fields and the connect button, the local and remote
// panes, the middle column's commands, the status and the log, its dialogs, the keys, the disk
// under the documents root, and the row in the table of programs.
//
// Index: [Host] [Session] [Panes] [Commands] [Window] [Dialogs] [Row] [Public]
#include "game/pc/ftp/ftp.h"

#include "common/keys.h"
#include "common/site_names.h"
#include "common/text.h"
#include "game/game_state.h"
#include "game/net/link.h"
#include "game/pc/apps.h"
#include "game/pc/dialup/dialup.h"
#include "game/pc/fs/fs_rules.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>

using ftp::Entry;
using ftp::EntryKind;

namespace {

constexpr int kX = 4, kY = 2, kW = 504, kH = 352;
constexpr int kListW = 212, kListH = 176, kRowH = 15, kRows = 11;
constexpr int kLocalX = 12, kRemoteX = 288, kListY = 88;
constexpr size_t kFieldLimits[3] = {38, 22, 22};
constexpr double kDoubleClick = 0.5, kRefreshEvery = 1.5;
constexpr char kNoLine[] = "Нет связи с Интернетом: сначала дозвонись (Удалённый доступ).";

FtpState& state(GameState& game) {
    return game.pc.ftp;
}
const FtpState& state(const GameState& game) {
    return game.pc.ftp;
}

bool connected(const GameState& game) {
    return dialup_state(game) == dialup::State::Connected;
}

// [Host]

class DiskHost final : public ftp::Host {
  public:
    explicit DiskHost(GameState& game) : game_(game) {}
    void send(const std::vector<std::string>& fields) override {
        std::vector<std::string_view> views(fields.begin(), fields.end());
        send_fields(game_, views);
    }
    void play(int sound, float volume) override { pc_play(game_.pc.ui, sound, volume); }
    bool read_file(const std::string& path, std::string& out, size_t max) override {
        return plat::root_load(root(), path, out, max);
    }
    bool write_file(const std::string& path, const std::string& data) override {
        return plat::root_save(root(), path, data);
    }
    bool make_folder(const std::string& path) override {
        plat::root_make_folder(root(), path);
        plat::RootEntry entry;
        return plat::root_stat(root(), path, entry) && entry.folder;
    }
    std::vector<ftp::LocalItem> list_folder(const std::string& path) override {
        std::vector<plat::RootEntry> entries;
        plat::root_list(root(), path, entries, ftp::kListLimit * 4);
        std::vector<ftp::LocalItem> items;
        for (const plat::RootEntry& e : entries)
            items.push_back({e.name, static_cast<int64_t>(e.size & 0xFFFFFFFF), e.folder});
        return items;
    }
    void local_changed() override;
    void ask_replace(const std::string& text) override {
        FtpState& f = state(game_);
        f.dialog = FtpDialog::Replace;
        f.dialog_text = text;
    }

  private:
    const std::string& root() const { return game_.pc.disk.root(); }
    GameState& game_;
};

// [Panes]

void read_local(GameState& game, bool keep) {
    FtpState& f = state(game);
    DiskHost host(game);
    ftp::rebuild_local(f.local, host.list_folder(f.local_folder), f.local_folder.empty(), keep);
}

void DiskHost::local_changed() {
    read_local(game_, true);
}

void open_local(GameState& game, const Entry& e) {
    FtpState& f = state(game);
    if (e.kind == EntryKind::Up) {
        const size_t cut = f.local_folder.find_last_of('\\');
        f.local_folder.resize(cut == std::string::npos ? 0 : cut);
    } else {
        f.local_folder = f.local_folder.empty() ? e.name : f.local_folder + "\\" + e.name;
    }
    f.local.cursor = -1;
    read_local(game, false);
    pc_play(game.pc.ui, pc_sound::click, 0.3f);
}

void open_remote(GameState& game, const Entry& e) {
    ftp::Session& s = state(game).session;
    if (e.kind == EntryKind::Up) {
        s.remote_folder.pop_back();
        const size_t slash = s.remote_folder.find_last_of('/');
        s.remote_folder.resize(slash == std::string::npos ? 0 : slash + 1);
    } else if (s.remote_folder.size() + e.name.size() + 1 <= ftp::kRemoteFolderLimit) {
        s.remote_folder += e.name + "/";
    }
    s.remote.cursor = -1;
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
    if (chosen.empty() || !f.session.logged_in || !f.session.idle()) return;
    const auto& entries = f.session.remote.entries;
    char text[200];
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
        send_message(game, {"FTPLIST"});
        send_message(game, {"FTPLIST", "/" + f.session.remote_folder});
    }
    ftp::log_line(f.session, "Обновлено.");
}

void make_remote_folder(GameState& game) {
    FtpState& f = state(game);
    const std::optional<std::string> name = site_names::clean_name(f.folder_name, site_names::Kind::Folder);
    if (!name) {
        ftp::log_line(f.session, "553 Имя папки: латиница, цифры, _ и -.");
        return;
    }
    const std::string path = f.session.remote_folder + *name;
    ftp::log_line(f.session, "MKD " + path);
    send_message(game, {"FTPMKD", "/" + path});
    f.dialog = FtpDialog::None;
}

// [Window]

// A list box with its rows, scroll bar and wheel; the row clicked, or -1.
int list_box(GameState& game, ftp::Pane& pane, int x, bool active_pane, bool usable, bool input) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    pc_bevel(ui, x, kListY, kListW, kListH, Bevel::SunkenWhite);
    const int count = static_cast<int>(pane.entries.size());
    const bool bar = count > kRows;
    const int max_first = std::max(0, count - kRows);
    pane.first = std::clamp(pane.first, 0, max_first);
    if (bar) {
        pc_scroll_bar(ui, pane.first, true, x + kListW - 18, kListY + 2, kListH - 4, count, kRows, 1, input);
        if (input && ui.in.in(x, kListY, kListW, kListH))
            pane.first = std::clamp(pane.first - ui.in.wheel * 3, 0, max_first);
    }
    const int row_w = kListW - 4 - (bar ? 16 : 0);
    int clicked = -1;
    p.clip(x + 2, kListY + 2, row_w, kListH - 4);
    for (int r = 0; r < kRows && pane.first + r < count; ++r) {
        const int i = pane.first + r;
        const Entry& e = pane.entries[static_cast<size_t>(i)];
        const int y = kListY + 3 + r * kRowH;
        const bool lit = i == pane.cursor || e.marked;
        if (lit) p.fill(x + 2, y, row_w, kRowH, active_pane ? pc_colour::select : pc_colour::face);
        const uint32_t ink = lit && active_pane ? pc_colour::white : pc_colour::black;
        const bool page = e.kind == EntryKind::File && text::lower_1251(e.name).ends_with(".htm");
        pc_icon(ui, e.kind == EntryKind::File ? (page ? 20 : 21) : 15, x + 4, y - 1, false, false);
        std::string size;
        if (e.kind == EntryKind::File) size = ftp::size_text(e.size);
        const int size_w = pc_text_width(p, PcFont::Normal, size);
        const std::string name = e.kind == EntryKind::Up ? ".. (вверх)" : e.name;
        p.text(PcFont::Normal, x + 24, p.center_y(PcFont::Normal, y, kRowH),
               pc_fit_text(p, PcFont::Normal, name, row_w - 30 - size_w), ink);
        if (!size.empty())
            p.text(PcFont::Normal, x + 2 + row_w - 4 - size_w, p.center_y(PcFont::Normal, y, kRowH), size,
                   lit && active_pane ? pc_colour::white : pc_colour::muted);
        if (input && usable && ui.in.left_click && ui.in.in(x + 2, y, row_w, kRowH)) clicked = i;
    }
    p.unclip();
    if (clicked >= 0) ui.in.left_click = false;
    return clicked;
}

std::string title(const GameState& game) {
    if (state(game).session.logged_in) return "FTP-Курьер 2.0 — соединено";
    return connected(game) ? "FTP-Курьер 2.0" : "FTP-Курьер 2.0 — нет связи";
}

void label(PcUi& ui, int x, int y, int h, std::string_view text, uint32_t colour = pc_colour::black) {
    ui.painter->text(PcFont::Normal, x, ui.painter->center_y(PcFont::Normal, y, h), text, colour);
}

void fields_row(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    FtpState& f = state(game);
    static constexpr std::string_view kLabels[3] = {"Сервер:", "Логин:", "Пароль:"};
    static constexpr int kWidths[3] = {120, 84, 64};
    std::string* values[3] = {&f.host, &f.login, &f.password};
    const bool locked = f.session.logged_in;
    int x = 12;
    for (int i = 0; i < 3; ++i) {
        label(ui, x, 29, 19, kLabels[i]);
        x += pc_text_width(*ui.painter, PcFont::Normal, kLabels[i]) + 5;
        pc_bevel(ui, x, 29, kWidths[i], 19, Bevel::SunkenWhite);
        if (locked) ui.painter->fill(x + 2, 31, kWidths[i] - 4, 15, 0xE8E8E8);
        const unsigned flags = (i == 2 ? EditPassword : 0u) | (locked ? EditReadOnly | EditGrey : 0u);
        if (pc_edit_box(ui, f.field_edit[static_cast<size_t>(i)], *values[i], kFieldLimits[i], x + 2, 31,
                        kWidths[i] - 4, 15, flags, f.focus == i && !locked, input && !locked))
            f.focus = i;
        x += kWidths[i] + 9;
    }
    if (pc_button(ui, 438, 28, 62, 21, locked ? "Выход" : "Связь", input)) {
        if (locked)
            disconnect(game);
        else
            connect(game, false);
    }
}

// A button of the middle column with its label on one line, or two ("Закачать" over ">>").
bool middle_button(PcUi& ui, int y, int h, std::string_view first, std::string_view second, bool available,
                   bool input) {
    if (second.empty()) return pc_button(ui, 228, y, 56, h, first, input, available);
    const bool clicked = pc_button(ui, 228, y, 56, h, "", input, available);
    PcPainter& p = *ui.painter;
    for (int line = 0; line < 2; ++line) {
        const std::string_view text = line == 0 ? first : second;
        const int tx = 228 + (56 - pc_text_width(p, PcFont::Normal, text)) / 2, ty = y + 3 + line * 15;
        if (available)
            p.text(PcFont::Normal, tx, ty, text, pc_colour::black);
        else
            pc_text_embossed(ui, PcFont::Normal, tx, ty, text);
    }
    return clicked;
}

void middle_column(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    FtpState& f = state(game);
    ftp::Session& s = f.session;
    const bool idle = s.idle(), ready = s.logged_in && idle;
    if (pc_button(ui, 226, 64, 60, 21, "Обновить", input, idle)) refresh(game);
    if (middle_button(ui, 92, 34, "Закачать", ">>", ready && !ftp::selection(f.local).empty(), input))
        upload(game, false);
    if (middle_button(ui, 132, 34, "Скачать", "<<", ready && !ftp::selection(s.remote).empty(), input))
        download(game);
    if (middle_button(ui, 174, 21, "Удалить", "", ready && !ftp::selection(s.remote).empty(), input))
        ask_delete(game);
    if (middle_button(ui, 198, 21, "Папка", "", ready, input)) {
        f.dialog = FtpDialog::NewFolder;
        f.folder_name.clear();
        f.folder_edit = EditState{};
    }
    if (middle_button(ui, 222, 21, "Всё >>", "", ready && !f.local.entries.empty(), input))
        upload(game, true);
    if (middle_button(ui, 246, 18, "Стоп", "", !idle, input)) ftp::stop(s);
}

void pane_headers(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    FtpState& f = state(game);
    label(ui, 12, 53, 16, "Мой ПК");
    int bx = 12 + pc_text_width(p, PcFont::Normal, "Мой ПК") + 8;
    for (const char* folder : {pcfs::kSitesFolder, pcfs::kPicturesFolder}) {
        const int w = pc_text_width(p, PcFont::Normal, folder) + 10;
        if (pc_button(ui, bx, 51, w, 18, folder, input)) {
            f.local_folder = folder;
            f.local.cursor = -1;
            read_local(game, false);
        }
        bx += w + 4;
    }
    // The local folder below the documents root, cut from the left to fit.
    std::string path = "\\" + f.local_folder;
    while (path.size() > 4 && pc_text_width(p, PcFont::Normal, path) > kListW) path = "..." + path.substr(4);
    label(ui, 12, 70, 16, path);

    const ftp::Session& s = f.session;
    const std::string server =
        "Сервер: /~" + (s.logged_in ? f.login : std::string("...")) + "/" + s.remote_folder;
    label(ui, 290, 53, 16, pc_fit_text(p, PcFont::Normal, server, 210));
    if (s.quota > 0) {
        char used[64];
        std::snprintf(used, sizeof used, "Занято %lld из %lld КБ",
                      static_cast<long long>(ftp::kilobytes(s.used)), static_cast<long long>(s.quota / 1024));
        label(ui, 290, 70, 16, used, pc_colour::muted);
    }
}

// A click on a row: the pane becomes active; two on the same row within 0.5 s open it.
void row_clicked(GameState& game, bool remote, int row) {
    FtpState& f = state(game);
    PcUi& ui = game.pc.ui;
    ftp::Pane& pane = remote ? f.session.remote : f.local;
    f.remote_active = remote;
    const bool twice =
        f.last_remote == remote && f.last_row == row && ui.in.time - f.last_click < kDoubleClick;
    f.last_remote = remote;
    f.last_row = row;
    f.last_click = twice ? -1 : ui.in.time;
    ftp::click_row(pane, row, ui.in.ctrl, ui.in.shift);
    if (!twice) return;
    const Entry e = pane.entries[static_cast<size_t>(row)];
    if (e.kind != EntryKind::File) {
        remote ? open_remote(game, e) : open_local(game, e);
        return;
    }
    if (!f.session.logged_in || !f.session.idle()) return;
    for (Entry& x : pane.entries) x.marked = false;
    pane.cursor = row;
    remote ? download(game) : upload(game, false);
}

void status(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    const FtpState& f = state(game);
    const ftp::Session& s = f.session;
    if (s.idle()) return;
    const ftp::Transfer& t = s.transfer;
    std::string line;
    double fraction = 0;
    if (t.state != ftp::TransferState::None) {
        const bool up = t.state == ftp::TransferState::Upload;
        fraction = t.total > 0
                       ? (up ? static_cast<double>(t.acknowledged) : t.shown) / static_cast<double>(t.total)
                       : 1;
        char text[200];
        std::snprintf(text, sizeof text, "%s %s: %lld из %lld КБ", up ? "Закачка" : "Скачивание",
                      t.remote.c_str(),
                      static_cast<long long>(fraction * static_cast<double>(t.total) / 1024),
                      static_cast<long long>(ftp::kilobytes(t.total)));
        line = text;
    } else {
        line = f.dialog == FtpDialog::Replace ? "Ждёт ответа: заменить файл?" : "Ожидание ответа сервера...";
    }
    label(ui, 12, 266, 14, pc_fit_text(p, PcFont::Normal, line, 300));
    if (s.queue.files_queued > 1) {
        const double overall = s.queue.bytes_queued > 0 ? static_cast<double>(s.queue.bytes_done) /
                                                              static_cast<double>(s.queue.bytes_queued)
                                                        : 0;
        fraction = std::clamp(overall, 0.0, 1.0);
        char text[80];
        std::snprintf(text, sizeof text, "Файл %d из %d, всего %d%%", s.queue.files_started,
                      s.queue.files_queued, static_cast<int>(fraction * 100));
        label(ui, 500 - pc_text_width(p, PcFont::Normal, text), 266, 14, text);
    }
    pc_progress(ui, 12, 282, 488, 12, static_cast<float>(std::clamp(fraction, 0.0, 1.0)));
}

void log_box(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    const std::deque<std::string>& log = state(game).session.log;
    pc_bevel(ui, 10, 296, 492, 54, Bevel::Sunken);
    p.fill(12, 298, 488, 50, pc_colour::black);
    const size_t shown = std::min<size_t>(log.size(), 4), first = log.size() - shown;
    for (size_t i = 0; i < shown; ++i)
        p.text(PcFont::Normal, 16, 299 + static_cast<int>(i) * 12,
               pc_fit_text(p, PcFont::Normal, log[first + i], 480, ""),
               first + i + 1 == log.size() ? 0x40FF40u : 0x30A030u);
}

// [Dialogs]

void close_dialog(GameState& game, bool reset) {
    FtpState& f = state(game);
    if (f.dialog == FtpDialog::Replace) {
        DiskHost host(game);
        ftp::answer_replace(f.session, host, reset ? ftp::ReplaceAnswer::Close : ftp::ReplaceAnswer::Cancel);
    }
    f.dialog = FtpDialog::None;
}

void confirm_delete(GameState& game) {
    FtpState& f = state(game);
    f.dialog = FtpDialog::None;
    ftp::enqueue_deletes(f.session, remote_selection(f));
}

void dialog(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    FtpState& f = state(game);
    static constexpr std::string_view kTitles[] = {"", "Новая папка", "Файл уже существует", "Удаление"};
    const int x = 91, y = 92, w = 330, h = f.dialog == FtpDialog::NewFolder ? 112 : 128;
    pc_window_frame(ui, x, y, w, h, kTitles[static_cast<int>(f.dialog)], input);
    if (input && pc_close_box_clicked(ui, x, y, w)) {
        close_dialog(game, true);
        return;
    }
    const int by = y + h - 33;
    switch (f.dialog) {
        case FtpDialog::NewFolder:
            label(ui, x + 12, y + 30, 16, "Имя новой папки на сервере (латиница):");
            pc_bevel(ui, x + 12, y + 50, w - 24, 21, Bevel::SunkenWhite);
            pc_edit_box(ui, f.folder_edit, f.folder_name, 38, x + 14, y + 52, w - 28, 17, 0, true, input);
            if (pc_dialog_button(ui, x + w - 172, by, 75, "OK", true, input)) make_remote_folder(game);
            if (pc_dialog_button(ui, x + w - 87, by, 75, "Отмена", true, input)) f.dialog = FtpDialog::None;
            break;
        case FtpDialog::Replace: {
            pc_text_wrapped(ui, PcFont::Normal, x + 12, y + 30, w - 24, 15, f.dialog_text, pc_colour::black);
            static constexpr std::string_view kAnswers[] = {"Заменить", "Все", "Пропустить", "Отмена"};
            static constexpr ftp::ReplaceAnswer kMeaning[] = {
                ftp::ReplaceAnswer::Replace, ftp::ReplaceAnswer::All, ftp::ReplaceAnswer::Skip,
                ftp::ReplaceAnswer::Cancel};
            for (int i = 0; i < 4; ++i)
                if (pc_dialog_button(ui, x + 12 + i * 78, by, 72, kAnswers[i], true, input)) {
                    f.dialog = FtpDialog::None;
                    DiskHost host(game);
                    ftp::answer_replace(f.session, host, kMeaning[i]);
                }
            break;
        }
        case FtpDialog::Delete:
            pc_text_wrapped(ui, PcFont::Normal, x + 12, y + 30, w - 24, 15, f.dialog_text, pc_colour::black);
            if (pc_dialog_button(ui, x + w - 172, by, 75, "Да", true, input)) confirm_delete(game);
            if (pc_dialog_button(ui, x + w - 87, by, 75, "Нет", true, input)) f.dialog = FtpDialog::None;
            break;
        case FtpDialog::None:
            break;
    }
}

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
    if (connected(game) && !s.log.empty() && s.log.back() == kNoLine)
        s.log.back() = "Интернет подключён: нажми «Связь».";
    pc_window_frame(ui, kX, kY, kW, kH, title(game), active);
    if (pc_minimise_box(ui, 469, 7, active)) {
        f.minimised = true;
        return;
    }
    if (active && pc_close_box_clicked(ui, kX, kY, kW)) {
        f.shown = false;
        if (s.logged_in) send_message(game, {"FTPCLOSE"});
        s.logged_in = false;
        ftp::reset_queue(s);
        return;
    }
    const bool dialog_up = f.dialog != FtpDialog::None;
    const bool input = active && !dialog_up;
    fields_row(game, input);
    pane_headers(game, input);
    const int local_row = list_box(game, f.local, kLocalX, !f.remote_active, true, input);
    const int remote_row = list_box(game, s.remote, kRemoteX, f.remote_active, s.logged_in, input);
    if (local_row >= 0) row_clicked(game, false, local_row);
    if (remote_row >= 0) row_clicked(game, true, remote_row);
    middle_column(game, input);
    status(game);
    log_box(game);
    if (dialog_up) dialog(game, active);
    if (ui.in.in(kX, kY, kW, kH)) ui.in.left_click = ui.in.right_click = false;
}

void move_cursor(ftp::Pane& pane, int step) {
    const int count = static_cast<int>(pane.entries.size());
    if (count == 0) return;
    pane.cursor = std::clamp(pane.cursor + step, 0, count - 1);
    for (Entry& e : pane.entries) e.marked = false;
    pane.first = std::clamp(pane.first, pane.cursor - kRows + 1, pane.cursor);
}

void row_keys(GameState& game) {
    FtpState& f = state(game);
    PcUi& ui = game.pc.ui;
    if (!row_is_open(game)) return;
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
    if (f.session.logged_in || f.focus < 0) {
        if (ui.in.key(vk::Down)) move_cursor(pane, 1);
        if (ui.in.key(vk::Up)) move_cursor(pane, -1);
        if (ui.in.key(vk::Return) && pane.cursor >= 0 &&
            pane.cursor < static_cast<int>(pane.entries.size())) {
            const Entry e = pane.entries[static_cast<size_t>(pane.cursor)];
            if (e.kind != EntryKind::File) f.remote_active ? open_remote(game, e) : open_local(game, e);
        }
        if (ui.in.key(vk::Back) && !pane.entries.empty() && pane.entries[0].kind == EntryKind::Up)
            f.remote_active ? open_remote(game, pane.entries[0]) : open_local(game, pane.entries[0]);
        if (ui.in.key(vk::Delete) && f.remote_active) ask_delete(game);
    }
    if (f.session.logged_in) return;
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
    return row_is_open(game) && (f.dialog == FtpDialog::NewFolder || (f.focus >= 0 && !f.session.logged_in));
}

void row_task_buttons(const GameState& game, std::vector<TaskButton>& out) {
    const FtpState& f = state(game);
    if (!f.shown) return;
    out.push_back(
        {KindFtp, 0, 7, "FTP-Курьер", row_is_open(game) && game.pc.ui.stack[kPcKinds - 1] == KindFtp});
}

void row_task_click(GameState& game, const TaskButton& button) {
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
    if (f.local_folder.empty() && f.local.entries.empty()) f.local_folder = pcfs::kSitesFolder;
    read_local(game, false);
    ftp::Session& s = f.session;
    if (s.log.empty()) ftp::log_line(s, "FTP-Курьер 2.0. Сервер, логин и пароль — как у почты Фринета.");
    if (!s.logged_in && !connected(game) && (s.log.empty() || s.log.back() != kNoLine))
        ftp::log_line(s, kNoLine);
}

void ftp_frame(GameState& game, float dt) {
    FtpState& f = state(game);
    DiskHost host(game);
    ftp::frame(f.session, host, dt, dialup_speed(game), connected(game));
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
    for (size_t i = 0; i < line.size(); ++i) fields.emplace_back(line[i]);
    if (line.name() == "FTPLS")
        ftp::on_listing(f.session, host, fields);
    else if (line.name() == "FTPDIR")
        ftp::on_folder_listing(f.session, host, fields);
    else
        ftp::on_reply(f.session, host, fields);
}
