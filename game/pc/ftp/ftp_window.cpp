// The FTP client's window: the fields and the connect button, the two panes with their headers, the
// middle column's buttons, the status line with the progress bar, the log and the dialogs.
//
// Index: [Lists] [Rows of the window] [Dialogs] [Body]
#include "common/text.h"
#include "game/pc/fs/fs_rules.h"
#include "game/pc/ftp/ftp_local.h"

#include <algorithm>
#include <cstdio>

using ftp::Entry;
using ftp::EntryKind;

namespace ftp_client {

namespace {

// List box size in window pixels; each row is kRowH high and rows start 3 pixels below the box's
// top edge.
constexpr int kListW = 212, kListH = 176, kRowH = 15;
// The middle column's buttons at x 228 fit in the gap between the local pane's right edge (12 +
// 212 = 224) and the remote pane at 288.
constexpr int kLocalX = 12, kRemoteX = 288, kListY = 88;

// [Lists]

// A list box with its rows, scroll bar and wheel; the row clicked, or -1.
int list_box(GameState& game, ftp::Pane& pane, int x, bool active_pane, bool usable, bool input) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    pc_bevel(ui, x, kListY, kListW, kListH, Bevel::SunkenWhite);
    // The scroll bar appears only when entries outnumber kRows. first is clamped on every draw so
    // a list that shrank, for example after a refresh, never starts past its end: with three
    // entries more than kRows, first can go up to 3.
    const int count = static_cast<int>(pane.entries.size());
    const bool bar = count > kRows;
    const int max_first = std::max(0, count - kRows);
    pane.first = std::clamp(pane.first, 0, max_first);
    if (bar) {
        // The bar sits along the right edge inside the bevel, which is why row_w loses 16 pixels
        // below.
        pc_scroll_bar(ui, pane.first, true, x + kListW - 18, kListY + 2, kListH - 4, count, kRows, 1, input);
        // The wheel scrolls three rows per notch, and only while the pointer is over this box.
        // Subtracting makes a positive wheel value scroll towards the top, and the result is
        // clamped again.
        if (input && ui.in.in(x, kListY, kListW, kListH))
            pane.first = std::clamp(pane.first - ui.in.wheel * 3, 0, max_first);
    }
    // The 4 pixels are the sunken bevel's border on both sides.
    const int row_w = kListW - 4 - (bar ? 16 : 0);
    int clicked = -1;
    // The clip keeps long names and the last rows inside the box; it is undone after the loop.
    p.clip(x + 2, kListY + 2, row_w, kListH - 4);
    for (int r = 0; r < kRows && pane.first + r < count; ++r) {
        const int i = pane.first + r;
        const Entry& e = pane.entries[static_cast<size_t>(i)];
        const int y = kListY + 3 + r * kRowH;
        // A row is lit for the cursor and for every marked entry, so a multiple selection shows
        // several rows. In the inactive pane lit rows get the face colour and keep black ink.
        const bool lit = i == pane.cursor || e.marked;
        if (lit) p.fill(x + 2, y, row_w, kRowH, active_pane ? pc_colour::select : pc_colour::face);
        const uint32_t ink = lit && active_pane ? pc_colour::white : pc_colour::black;
        // The name is lowered first, so "INDEX.HTM" gets the page icon 20, while "index.html" does
        // not end in ".htm" and gets the plain file icon 21.
        const bool page = e.kind == EntryKind::File && text::lower_1251(e.name).ends_with(".htm");
        pc_icon(ui, e.kind == EntryKind::File ? (page ? 20 : 21) : 15, x + 4, y - 1, false, false);
        std::string size;
        // Only files show a size; for folders and the Up entry size_w is then 0 and the name gets
        // the whole width.
        if (e.kind == EntryKind::File) size = ftp::size_text(e.size);
        const int size_w = pc_text_width(p, PcFont::Normal, size);
        const std::string name = e.kind == EntryKind::Up ? ".. (вверх)" : e.name;
        // The name starts 24 pixels in, after the icon, and is fitted so it never runs into the
        // size drawn right-aligned after it.
        p.text(PcFont::Normal, x + 24, p.center_y(PcFont::Normal, y, kRowH),
               pc_fit_text(p, PcFont::Normal, name, row_w - 30 - size_w), ink);
        if (!size.empty())
            p.text(PcFont::Normal, x + 2 + row_w - 4 - size_w, p.center_y(PcFont::Normal, y, kRowH), size,
                   lit && active_pane ? pc_colour::white : pc_colour::muted);
        // The remote pane passes logged_in as usable, so before log-in its rows are drawn but
        // cannot be clicked.
        if (input && usable && ui.in.left_click && ui.in.in(x + 2, y, row_w, kRowH)) clicked = i;
    }
    p.unclip();
    // The click is consumed so widgets drawn later in the same frame do not react to it too.
    if (clicked >= 0) ui.in.left_click = false;
    return clicked;
}

// [Rows of the window]

void label(PcUi& ui, int x, int y, int h, std::string_view text, uint32_t colour = pc_colour::black) {
    // The text is centred vertically in a box h pixels tall starting at y.
    ui.painter->text(PcFont::Normal, x, ui.painter->center_y(PcFont::Normal, y, h), text, colour);
}

void fields_row(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    FtpState& f = state(game);
    static constexpr std::string_view kLabels[3] = {"Сервер:", "Логин:", "Пароль:"};
    static constexpr int kWidths[3] = {120, 84, 64};
    std::string* values[3] = {&f.host, &f.login, &f.password};
    // Once logged in, the three fields are greyed, read-only, cannot take focus or input, and the
    // button turns into "Выход".
    const bool locked = f.session.logged_in;
    int x = 12;
    for (int i = 0; i < 3; ++i) {
        label(ui, x, 29, 19, kLabels[i]);
        // Each field starts 5 pixels after its label, and the next label starts 9 pixels after the
        // field.
        x += pc_text_width(*ui.painter, PcFont::Normal, kLabels[i]) + 5;
        pc_bevel(ui, x, 29, kWidths[i], 19, Bevel::SunkenWhite);
        if (locked) ui.painter->fill(x + 2, 31, kWidths[i] - 4, 15, 0xE8E8E8);
        // Only the third field, the password, gets EditPassword.
        const unsigned flags = (i == 2 ? EditPassword : 0u) | (locked ? EditReadOnly | EditGrey : 0u);
        // A field that reports a click through pc_edit_box takes the focus.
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
    // A one-line label is drawn by the button itself; for two lines an empty button is drawn and
    // the lines are placed on it 15 pixels apart.
    if (second.empty()) return pc_button(ui, 228, y, 56, h, first, input, available);
    const bool clicked = pc_button(ui, 228, y, 56, h, "", input, available);
    PcPainter& p = *ui.painter;
    for (int line = 0; line < 2; ++line) {
        const std::string_view text = line == 0 ? first : second;
        // Each line is centred in the 56-pixel button: a 40-pixel line gives tx = 228 + 8 = 236.
        const int tx = 228 + (56 - pc_text_width(p, PcFont::Normal, text)) / 2, ty = y + 3 + line * 15;
        // On an unavailable button the lines are embossed instead of black.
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
    // Refresh needs only an idle session; transfers, delete and new folder also need a log-in;
    // Stop is available only while something is pending.
    const bool idle = s.idle(), ready = s.logged_in && idle;
    if (pc_button(ui, 226, 64, 60, 21, "Обновить", input, idle)) refresh(game);
    // Upload needs a selection in the local pane, while "Всё >>" below needs only a non-empty
    // local list.
    if (middle_button(ui, 92, 34, "Закачать", ">>", ready && !ftp::selection(f.local).empty(), input))
        upload(game, false);
    if (middle_button(ui, 132, 34, "Скачать", "<<", ready && !ftp::selection(s.remote).empty(), input))
        download(game);
    if (middle_button(ui, 174, 21, "Удалить", "", ready && !ftp::selection(s.remote).empty(), input))
        ask_delete(game);
    // The name and its edit state are reset, so the dialog always opens empty.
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
    // Shortcut buttons for the sites and pictures folders; choosing one drops the local cursor and
    // rereads the local listing.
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
    // Before log-in the user part of the remote path shows as "...".
    const std::string server =
        "Сервер: /~" + (s.logged_in ? f.login : std::string("...")) + "/" + s.remote_folder;
    label(ui, 290, 53, 16, pc_fit_text(p, PcFont::Normal, server, 210));
    // The quota line appears only when the server reported a quota. In the tests a quota of
    // 1048576 reads "из 1024 КБ".
    if (s.quota > 0) {
        char used[64];
        std::snprintf(used, sizeof used, "Занято %lld из %lld КБ",
                      static_cast<long long>(ftp::kilobytes(s.used)), static_cast<long long>(s.quota / 1024));
        label(ui, 290, 70, 16, used, pc_colour::muted);
    }
}

void status(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    const FtpState& f = state(game);
    const ftp::Session& s = f.session;
    // While the session is idle neither the status line nor the bar is drawn.
    if (s.idle()) return;
    const ftp::Transfer& t = s.transfer;
    std::string line;
    double fraction = 0;
    if (t.state != ftp::TransferState::None) {
        const bool up = t.state == ftp::TransferState::Upload;
        // Uploads measure acknowledged bytes and downloads measure t.shown; a zero total counts as
        // complete. An upload of 15 bytes with none acknowledged starts at 0.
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
        // Busy with no transfer means either the Replace dialog is waiting for an answer or a
        // server reply is pending.
        line = f.dialog == FtpDialog::Replace ? "Ждёт ответа: заменить файл?" : "Ожидание ответа сервера...";
    }
    label(ui, 12, 266, 14, pc_fit_text(p, PcFont::Normal, line, 300));
    // With more than one file queued, the bar shows the whole queue instead of the current file:
    // 30 of 120 bytes done shows 25%.
    if (s.queue.files_queued > 1) {
        const double overall = s.queue.bytes_queued > 0 ? static_cast<double>(s.queue.bytes_done) /
                                                              static_cast<double>(s.queue.bytes_queued)
                                                        : 0;
        fraction = std::clamp(overall, 0.0, 1.0);
        char text[80];
        std::snprintf(text, sizeof text, "Файл %d из %d, всего %d%%", s.queue.files_started,
                      s.queue.files_queued, static_cast<int>(fraction * 100));
        // The queue text is right-aligned to x 500, the right edge of the bar.
        label(ui, 500 - pc_text_width(p, PcFont::Normal, text), 266, 14, text);
    }
    // Clamped here as well, because the single-file fraction is not clamped above.
    pc_progress(ui, 12, 282, 488, 12, static_cast<float>(std::clamp(fraction, 0.0, 1.0)));
}

void log_box(GameState& game) {
    PcUi& ui = game.pc.ui;
    PcPainter& p = *ui.painter;
    const std::deque<std::string>& log = state(game).session.log;
    pc_bevel(ui, 10, 296, 492, 54, Bevel::Sunken);
    p.fill(12, 298, 488, 50, pc_colour::black);
    // Up to the last four log lines are shown, oldest first; an empty log draws only the black
    // box.
    const size_t shown = std::min<size_t>(log.size(), 4), first = log.size() - shown;
    for (size_t i = 0; i < shown; ++i)
        p.text(PcFont::Normal, 16, 299 + static_cast<int>(i) * 12,
               pc_fit_text(p, PcFont::Normal, log[first + i], 480, ""),
               first + i + 1 == log.size() ? 0x40FF40u : 0x30A030u);
}

// [Dialogs]

void dialog(GameState& game, bool input) {
    PcUi& ui = game.pc.ui;
    FtpState& f = state(game);
    // The titles are looked up by the dialog's numeric value, so this array must follow the order
    // of FtpDialog's values, with index 0 unused.
    static constexpr std::string_view kTitles[] = {"", "Новая папка", "Файл уже существует", "Удаление"};
    // The Replace and Delete dialogs are taller to leave room for the wrapped question.
    const int x = 91, y = 92, w = 330, h = f.dialog == FtpDialog::NewFolder ? 112 : 128;
    pc_window_frame(ui, x, y, w, h, kTitles[static_cast<int>(f.dialog)], input);
    // The close box closes the dialog through close_dialog and returns before any contents are
    // drawn.
    if (input && pc_close_box_clicked(ui, x, y, w)) {
        close_dialog(game, true);
        return;
    }
    // The button row sits 33 pixels above the dialog's bottom edge.
    const int by = y + h - 33;
    switch (f.dialog) {
        case FtpDialog::NewFolder:
            label(ui, x + 12, y + 30, 16, "Имя новой папки на сервере (латиница):");
            pc_bevel(ui, x + 12, y + 50, w - 24, 21, Bevel::SunkenWhite);
            // The folder name is limited to 38 characters and its field is always focused.
            pc_edit_box(ui, f.folder_edit, f.folder_name, 38, x + 14, y + 52, w - 28, 17, 0, true, input);
            if (pc_dialog_button(ui, x + w - 172, by, 75, "OK", true, input)) make_remote_folder(game);
            if (pc_dialog_button(ui, x + w - 87, by, 75, "Отмена", true, input)) f.dialog = FtpDialog::None;
            break;
        case FtpDialog::Replace: {
            pc_text_wrapped(ui, PcFont::Normal, x + 12, y + 30, w - 24, 15, f.dialog_text, pc_colour::black);
            static constexpr std::string_view kAnswers[] = {"Заменить", "Все", "Пропустить", "Отмена"};
            // Parallel to kAnswers: the button at index i gives kMeaning[i].
            static constexpr ftp::ReplaceAnswer kMeaning[] = {
                ftp::ReplaceAnswer::Replace, ftp::ReplaceAnswer::All, ftp::ReplaceAnswer::Skip,
                ftp::ReplaceAnswer::Cancel};
            for (int i = 0; i < 4; ++i)
                if (pc_dialog_button(ui, x + 12 + i * 78, by, 72, kAnswers[i], true, input)) {
                    // The dialog is cleared before the answer is passed to the session, and a
                    // DiskHost over the game is built only when an answer is given.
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

} // namespace

// [Body]

std::string title(const GameState& game) {
    // Logged in, merely connected, or without a line.
    if (state(game).session.logged_in) return "FTP-Курьер 2.0 — соединено";
    return connected(game) ? "FTP-Курьер 2.0" : "FTP-Курьер 2.0 — нет связи";
}

void draw_body(GameState& game, bool active) {
    PcUi& ui = game.pc.ui;
    FtpState& f = state(game);
    const bool dialog_up = f.dialog != FtpDialog::None;
    // While a dialog is up, nothing under it takes input; only the dialog itself gets the window's
    // active flag.
    const bool input = active && !dialog_up;
    fields_row(game, input);
    pane_headers(game, input);
    // The local pane counts as active whenever the remote one is not, and its rows can always be
    // clicked.
    const int local_row = list_box(game, f.local, kLocalX, !f.remote_active, true, input);
    const int remote_row =
        list_box(game, f.session.remote, kRemoteX, f.remote_active, f.session.logged_in, input);
    // Clicks are handled only after both boxes are drawn.
    if (local_row >= 0) row_clicked(game, false, local_row);
    if (remote_row >= 0) row_clicked(game, true, remote_row);
    middle_column(game, input);
    status(game);
    log_box(game);
    // The dialog is drawn last so it lies over everything else.
    if (dialog_up) dialog(game, active);
    // Any click left inside the window's rectangle is swallowed, so it never reaches what lies
    // beneath.
    if (ui.in.in(kX, kY, kW, kH)) ui.in.left_click = ui.in.right_click = false;
}

} // namespace ftp_client
