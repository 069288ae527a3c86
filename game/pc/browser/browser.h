// "Интернет Обозреватель": up to ten windows, each asking the server for pages over the modem's line
// (WGET) and showing the answers (WPAGE) growing at the modem's pace through the HTML engine, with
// the menu bar, the tool bar, the address field and the status bar.
#pragma once

#include "common/dgc.h"
#include "game/pc/browser/browser_rules.h"
#include "game/pc/browser/web_pictures.h"
#include "game/pc/dialup/dialup_rules.h"
#include "game/pc/html/html.h"
#include "game/pc/ui/pc_ui.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

struct GameState;
struct PcApp;

constexpr int kBrowserWindows = 10;

// The page one window shows or waits for.
struct BrowserPage {
    std::string address; // of the page shown, at most 199 characters
    std::string asked;   // the address of the request awaited or answered last
    int request = -1;    // the request awaited or answered last
    int status = 0;      // the server's status; 0 for a page made here
    int declared = 0;    // bytes, for the modem's pace
    bool shown = false;  // the document holds a page
    bool local = false;  // made here or taken from a cache: arrived whole at once
    bool awaiting = false, resent = false, stopped = false;
    double awaited_for = 0;     // seconds since the request was sent
    double loading = 0;         // seconds since the page began to arrive
    std::string post;           // a form's data, kept for re-sending
    double shown_for = 0;       // seconds the page has been shown (the journal records it after 0.5 s)
    unsigned ready_at_load = 0; // the picture cache's ready counter when the page arrived
    bool journaled = false;
    bool logged = false;      // the load log has its lines for this request
    std::string fragment;     // the anchor to scroll to once laid out (up to 39 characters)
    bool to_fragment = false; // scroll there at the next layout
    int scroll_to = -1;       // back or forward: the scroll the page had, restored once it is shown
    double refresh_left = 0;  // seconds until a meta refresh
    std::unique_ptr<html::Document> doc = std::make_unique<html::Document>();
    int laid_out_width = -1;
    html::PageView view;
};

struct BrowserWindow {
    bool used = false;
    BrowserPage page;
    std::string address_bar;
    EditState address_edit;
    bool address_focus = false;
    int menu_open = 0; // 0 or the open title + 1
    web::BackForward history;
    // The page's context menu, with what was under the pointer when it opened.
    struct PageMenu {
        bool open = false;
        int x = 0, y = 0;
        std::string link, link_text, picture; // resolved addresses; empty for none
        bool link_new_window = false;
    } page_menu;
    std::string status_message; // shown instead of the usual status text for 4 s
    double status_message_left = 0;
};

// The browser's modal dialogs and the favourites menu's open folder (one of each at a time).
struct BrowserDialogs {
    int menu_folder = -1; // the favourites menu's folder whose submenu is open
    // "Добавление в избранное"
    std::string add_address, add_name;
    EditState add_edit;
    int add_folder = 0; // 0 none, else the folder's index + 1
    bool add_list = false;
    // "Свойства обозревателя"
    std::string home;
    EditState home_edit;
    // The off-line dialog's page.
    std::string offline_address;
};

struct BrowserState {
    std::array<BrowserWindow, kBrowserWindows> windows;
    int active = -1; // the window in front
    bool minimised = false;
    int request = 0; // the last request number sent: unique across the windows for the whole run
    html::Visited visited;
    bool settings_read = false; // the favourites and the journal, read on first use
    web::Favourites favourites;
    web::Journal journal;
    web::WebPictures pictures;
    web::PageMemory page_memory;
    // A page's own pointer picture, cut to 32 x 32, and the address it was cut from.
    PcImage pointer_picture;
    std::string pointer_address;
    std::string open_on_connect; // an address the off-line dialog asked to open once on-line
    // An installer coming down the line (one at a time).
    dialup::Download download;
    std::string download_name, download_description;
    BrowserDialogs dialogs;
};

// The row of the browser windows in the table of programs.
const PcApp& browser_app();
// Opens a new window (when fewer than ten are open) and goes to the address (the start page when
// empty).
void browser_open(GameState& game, std::string_view address);
// The window in front goes to the address (a new window opens when none is open).
void browser_go(GameState& game, std::string_view address);
bool browser_is_open(const GameState& game);
// How far down the screen a browser window covers the desktop (0 when none is shown).
int browser_covered_height(const GameState& game);
// The favourites, read from the settings on first use.
const web::Favourites& browser_favourites(GameState& game);
// Every frame, wherever the player is: the waits for answers and the pages' loading clocks.
void browser_frame(GameState& game, float dt);
// A WPAGE the modem passed on.
void browser_on_page(GameState& game, const dgc::Line& line);
// WIMGD and WIMGERR.
void browser_on_picture(GameState& game, const dgc::Line& line);
// The browser's modal dialogs (the Internet options, the question before deleting the temporary
// files, adding a favourite, the page not available off-line) as the shell's modal of the moment:
// drawn, and given the keyboard.
void browser_dialog_draw(GameState& game);
void browser_dialog_keys(GameState& game);
// The shell closed a modal dialog: a message or question of the Internet options returns to them
// (true when it did).
bool browser_dialog_closed(GameState& game, ModalKind closed);
