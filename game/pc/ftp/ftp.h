// The FTP client "FTP-Курьер" on the computer: its window with the two panes, the fields and the log,
// the session with the server for the whole run, and its server lines. The rules are in ftp_rules.h.
#pragma once

#include "common/dgc.h"
#include "game/pc/ftp/ftp_rules.h"
#include "game/pc/ui/pc_ui.h"

#include <array>
#include <cstdint>
#include <string>

struct GameState;
struct PcApp;

enum class FtpDialog : uint8_t { None, NewFolder, Replace, Delete };

struct FtpState {
    ftp::Session session;
    bool shown = false, minimised = false;
    std::string host = "ftp.frinet.free", login, password;
    std::array<EditState, 3> field_edit{};
    int focus = -1;           // -1 none, 0 host, 1 login, 2 password
    std::string local_folder; // below the documents root ("" is the root), '\\' between names
    ftp::Pane local;
    bool remote_active = false; // the pane clicked last
    FtpDialog dialog = FtpDialog::None;
    std::string dialog_text, folder_name;
    EditState folder_edit;
    double refresh_timer = 0;
    // Double clicks: the pane, the row and when.
    bool last_remote = false;
    int last_row = -1;
    double last_click = -1;
};

// The row of the FTP client in the table of programs.
const PcApp& ftp_app();
void ftp_open_window(GameState& game);
// Every frame wherever the player is: the reply timeout, the queue, the transfer at modem speed and
// the dropped line.
void ftp_frame(GameState& game, float dt);
// FTPLS, FTPDIR, FTPACK, FTPDATA, FTPOK and FTPERR.
void ftp_on_message(GameState& game, const dgc::Line& line);
