// What the FTP client's session commands and its window share.
#pragma once

#include "game/game_state.h"
#include "game/pc/ftp/ftp.h"

#include <string>

namespace ftp_client {

constexpr int kX = 4, kY = 2, kW = 504, kH = 352;
constexpr int kRows = 11; // rows shown in a list
constexpr size_t kFieldLimits[3] = {38, 22, 22};
constexpr char kNoLine[] = "Нет связи с Интернетом: сначала дозвонись (Удалённый доступ).";

inline FtpState& state(GameState& game) {
    return game.pc.ftp;
}
inline const FtpState& state(const GameState& game) {
    return game.pc.ftp;
}
bool connected(const GameState& game);

// The disk below the documents root and the server line, as the rules use them.
class DiskHost final : public ftp::Host {
  public:
    explicit DiskHost(GameState& game) : game_(game) {}
    void send(const std::vector<std::string>& fields) override;
    void play(int sound, float volume) override;
    bool read_file(const std::string& path, std::string& out, size_t max) override;
    bool write_file(const std::string& path, const std::string& data) override;
    bool make_folder(const std::string& path) override;
    std::vector<ftp::LocalItem> list_folder(const std::string& path) override;
    void local_changed() override;
    void ask_replace(const std::string& text) override;

  private:
    const std::string& root() const;
    GameState& game_;
};

// [Commands], in ftp.cpp
// The local list read again from the disk, keeping the marks and the cursor by name when asked.
void read_local(GameState& game, bool keep);
void connect(GameState& game, bool quiet);
void disconnect(GameState& game);
void upload(GameState& game, bool sync); // the selection, or the whole folder synchronised
void download(GameState& game);
void ask_delete(GameState& game);
void refresh(GameState& game);
void make_remote_folder(GameState& game);
// A click on a row: the pane becomes active; two on the same row within 0.5 s open it.
void row_clicked(GameState& game, bool remote, int row);
// Closes the dialog; a replace prompt closed without an answer (reset) empties the queue.
void close_dialog(GameState& game, bool reset);
void confirm_delete(GameState& game);

// [Window], in ftp_window.cpp
std::string title(const GameState& game);
// Everything inside the frame: fields, panes, middle column, status, log and the open dialog.
void draw_body(GameState& game, bool active);

} // namespace ftp_client
