// "Интернет Обозреватель", the first part: one window that asks the server for a page over the
// modem's line (WGET), takes its answer (WPAGE) and shows it growing at the modem's pace through the
// HTML engine, with the address bar, the page's scroll bar and the status bar.
#pragma once

#include "common/dgc.h"
#include "game/pc/html/html.h"

#include <memory>
#include <string>
#include <string_view>

struct GameState;
struct PcApp;

struct BrowserState {
    bool open = false, minimised = false;
    std::string address; // the address bar, at most 199 characters
    int request = 0;     // the last request number sent (counts up for the whole run)
    bool awaiting = false;
    double awaited_for = 0; // seconds since the request was sent
    int status = 0;         // of the page shown; 0 before the first answer
    std::unique_ptr<html::Document> doc = std::make_unique<html::Document>();
    bool page = false; // the document holds a page
    int declared = 0;  // the page's declared size in bytes
    double loading = 0;
    int laid_out_width = -1;
    html::PageView view;
    html::Visited visited;
    double last_time = -1; // the running time of the last frame drawn
};

// The row of the browser window in the table of programs.
const PcApp& browser_app();
// Opens the window (when closed) and goes to the address.
void browser_open(GameState& game, std::string_view address);
bool browser_is_open(const GameState& game);
// A WPAGE the modem passed on.
void browser_on_page(GameState& game, const dgc::Line& line);
