// The computer tours: each registers a fresh citizen, puts the computer on the desk (the story that
// gives it is staged), sits down and boots. "/demoui" photographs the BIOS, the desktop, the start
// menu, the context menus, Run with its error box, the date and time dialog and the display
// properties, then stands up to photograph the monitor in the room; "/demofs" photographs
// Explorer's views over a folder it prepares, a rename, a copy and paste, a context menu and
// Properties, then Notepad with a text typed, saved, reopened and searched, and the refusal of a
// forbidden name, and the wallpaper made of a picture; it logs what the desk's picture costs with
// both windows and the start menu up; "/demonet" photographs the dial-up window, its refusal without
// a modem, dialling the free provider, its start page arriving at the modem's pace, the connection
// and the tray icon's menu; "/demosel" plays Minesweeper (in progress, lost, won with a record, the
// champions) and Solitaire (the deal, a drag, the options, the bouncing cards of a won game, whose
// cost it logs); "/demoftp" publishes a small site with the FTP client (upload, replace, a folder made,
// filled and deleted) and opens it from the server in the browser.
#include "common/keys.h"
#include "game/app/diagnostics.h"
#include "game/app/screenshot.h"
#include "game/game_state.h"
#include "game/world/flat_spots.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

enum Action {
    SitDown,
    SitDownAndBoot, // without holding the BIOS screen
    ReleaseBoot,
    Click,
    RightClick,
    Point,
    OpenRun,
    Key,
    CtrlKey,
    Type,
    PrepareFolder,
    PreparePage, // a 20-KB page with ten pictures in the documents folder
    OpenFolder,
    SetView,
    OpenNotepad,
    MeasureDesk,
    StageModem,
    OpenDialup,
    NoteLine,
    Go,            // the browser goes to `text`
    WorkOffline,   // key: 1 on, 0 off
    StageTimeout,  // the browser asks for `text` and the answer is staged as 25 s late
    StageDownload, // the installer coming down is staged as nearly whole
    PointMine,     // the pointer goes to a mine that has no flag
    SolveMines,    // every safe cell but one is opened; the pointer goes to that one
    OpenSolitaire, // installed, and opened from its desktop icon
    Press,         // the left button goes down and stays held
    Release,
    StageWinnable, // Solitaire's cards all home but the king of clubs, which lies on the waste
    PrepareSite,   // a page, a second page and a picture in a folder of the sites folder
    EditSitePage,  // the page changes on the disk: a newer copy to replace the server's
    OpenFtp,       // installed, and opened from its desktop icon on the prepared folder
    TypeNick,      // the citizen's nick and password, as the FTP log-in asks
    TypePassword,
    NoteFtp,   // the FTP log's last line goes to demo.log
    GoOwnSite, // the browser goes to the citizen's site on the free provider's web
    StandUp,
    End,
};

struct Step {
    float wait;       // seconds after the previous step
    const char* shot; // taken first, of what the previous steps set up
    Action action;
    int x = -1, y = -1;         // where the pointer goes on the computer's screen, if anywhere
    int key = 0;                // Key, CtrlKey; SetView: the view
    const char* text = nullptr; // Type, OpenRun, OpenFolder, Go, StageTimeout; MeasureDesk: what is shown
};

// "/demoui": the desktop and its shell.
constexpr Step kDesktopSteps[] = {
    {1, nullptr, SitDown},
    {2.6f, "shot60_bios.bmp", ReleaseBoot},
    {5, "shot61_desktop.bmp", Click, 20, 370},
    {0.5f, nullptr, Point, 100, 166},
    {1, "shot62_start.bmp", Click, 300, 120},
    {0.5f, nullptr, RightClick, 300, 120},
    {0.5f, nullptr, Point, 330, 226},
    {1, "shot63_context.bmp", Key, 450, 330, vk::Escape}, // closes the menu
    {0.2f, nullptr, OpenRun, -1, -1, 0, "pinball"},
    {1, "shot64_run.bmp", Key, -1, -1, vk::Return},
    {1, "shot65_runerror.bmp", Key, -1, -1, vk::Return},
    {0.5f, nullptr, Click, 488, 370},
    {1, "shot66_datetime.bmp", Click, 488, 370},
    {0.5f, nullptr, RightClick, 300, 120},
    {0.5f, nullptr, Click, 330, 254}, // "Свойства"
    {1.5f, "shot67_display.bmp", Key, -1, -1, vk::Escape},
    {1, "shot68_desktop2.bmp", StandUp},
    {3, "shot69_room.bmp", End},
};

// "/demofs": Explorer and Notepad over a folder the tour prepares in the documents.
constexpr const char* kTourFolder = "Мои сайты\\Тур";
// Explorer's normal window stands at (40, 30); icon-view cell i at (50 + 80 column, 129 + 70 row).
constexpr int kCellX = 70, kCellY = 140;
constexpr Step kFilesSteps[] = {
    {1, nullptr, SitDownAndBoot},
    {6, nullptr, PrepareFolder},
    {0.5f, nullptr, OpenFolder, -1, -1, 0, kTourFolder},
    {1, "shot70_icons.bmp", SetView, -1, -1, 1},
    {1, "shot71_table.bmp", SetView, -1, -1, 2},
    {1, "shot72_thumbs.bmp", SetView, -1, -1, 0},
    {0.5f, nullptr, Click, kCellX + 80 * 4, kCellY}, // "заметки.txt"
    {0.5f, nullptr, Key, -1, -1, vk::F2},
    {0.5f, nullptr, Type, -1, -1, 0, "дневник"},
    {1, "shot73_rename.bmp", Key, -1, -1, vk::Return},
    {0.5f, nullptr, CtrlKey, -1, -1, 'C'},
    {0.5f, nullptr, CtrlKey, -1, -1, 'V'},
    {1, "shot74_paste.bmp", RightClick, kCellX + 80 * 4, kCellY}, // "закат.bmp"
    {1, "shot75_menu.bmp", Click, 400, kCellY + 45}, // "Сделать фоновым рисунком"
    {0.5f, nullptr, RightClick, kCellX, kCellY},
    {0.5f, nullptr, Click, kCellX + 20, kCellY + 125}, // "Свойства" of the folder
    {1, "shot76_properties.bmp", Key, -1, -1, vk::Escape},
    {0.5f, nullptr, OpenNotepad, 300, 250},
    {0.5f, nullptr, Type, -1, -1, 0, "Моя первая страничка о модемах."},
    {0.3f, nullptr, Key, -1, -1, vk::Return},
    {0.3f, nullptr, Type, -1, -1, 0, "Модем 56K звонит в Интернет по телефону."},
    {1, "shot77_notepad.bmp", CtrlKey, -1, -1, 'S'},
    {0.5f, nullptr, Type, -1, -1, 0, "модемы"},
    {1, "shot78_saveas.bmp", Key, -1, -1, vk::Return},
    {0.5f, nullptr, CtrlKey, -1, -1, 'N'},
    {0.5f, nullptr, CtrlKey, -1, -1, 'O'},
    {0.5f, nullptr, Type, -1, -1, 0, "модемы.txt"},
    {0.5f, nullptr, Key, -1, -1, vk::Return},
    {1, "shot79_reopened.bmp", CtrlKey, -1, -1, 'F'},
    {0.5f, nullptr, Type, -1, -1, 0, "телефону"},
    {0.5f, nullptr, Key, -1, -1, vk::Return},
    {1, "shot80_find.bmp", Key, -1, -1, vk::Escape},
    {0.5f, nullptr, CtrlKey, -1, -1, 'N'},
    {0.5f, nullptr, Type, -1, -1, 0, "x"},
    {0.5f, nullptr, CtrlKey, -1, -1, 'S'},
    {0.5f, nullptr, Type, -1, -1, 0, ".."},
    {0.5f, nullptr, Key, -1, -1, vk::Return},
    {1, "shot81_refused.bmp", Key, -1, -1, vk::Return},
    {0.5f, nullptr, Key, -1, -1, vk::Escape}, // the Save As dialog
    {0.5f, nullptr, Click, 20, 370},          // the start menu over both windows
    {1, "shot82_windows.bmp", MeasureDesk, -1, -1, 0, "windows and the start menu"},
    {0.5f, nullptr, Key, -1, -1, vk::Escape},
    {0.5f, nullptr, Click, 452, 28}, // Notepad's minimise box
    {0.5f, nullptr, Click, 430, 40}, // Explorer's
    {1, "shot83_wallpaper.bmp", StandUp},
    {3, nullptr, End},
};

// "/demonet": dial-up. The modem and its telephone line are staged as connected, with an hour on the
// trial card; the free provider is dialled and the server answers.
constexpr int kConnectX = 200, kConnectY = 240, kTrayX = 452, kTrayY = 368;
constexpr Step kNetSteps[] = {
    {1, nullptr, SitDownAndBoot},
    {6, nullptr, OpenDialup},
    {0.5f, nullptr, Click, kConnectX, kConnectY}, // refused: no modem yet
    {1, "shot90_nomodem.bmp", Key, -1, -1, vk::Return},
    {0.5f, nullptr, StageModem},
    {0.5f, "shot91_list.bmp", Click, 40, 96}, // the free provider, second in the list
    {0.5f, "shot92_free.bmp", Click, kConnectX, kConnectY},
    {3, "shot93_dialling.bmp", Point, 300, 200},
    {7, "shot94_checking.bmp", Point, 300, 200},
    {6.5f, "shot95_arriving.bmp", NoteLine}, // the browser opened the start page on connecting
    {4, "shot96_arriving2.bmp", Point, kTrayX, kTrayY},
    {10, "shot97_page.bmp", Click, kTrayX, kTrayY},
    {1, "shot98_connected.bmp", RightClick, kTrayX, kTrayY},
    {0.5f, "shot99_traymenu.bmp", Key, -1, -1, vk::Escape},
    {1, nullptr, StandUp},
    {2, nullptr, End},
};

// "/demoweb": the free provider's web. The line is dialled as in "/demonet"; the browser then
// follows links, posts the guest book's form, opens a second window, adds a favourite, shows the
// journal and the favourites editor, downloads and installs a program, and is shown the off-line
// dialog and the page of a request that got no answer.
constexpr Step kWebSteps[] = {
    {1, nullptr, SitDownAndBoot},
    {6, nullptr, MeasureDesk, -1, -1, 0, "the desktop alone"},
    {0.5f, nullptr, StageModem},
    {0.5f, nullptr, OpenDialup},
    {0.5f, nullptr, Click, 40, 96},
    {0.5f, nullptr, Click, kConnectX, kConnectY},
    {26, nullptr, MeasureDesk, -1, -1, 0, "the free provider's portal"},
    {0.1f, "shot100_portal.bmp", Go, -1, -1, 0, "http://www.frinet.free/soft.htm"},
    {12, "shot101_soft.bmp", Go, -1, -1, 0, "http://www.frinet.free/files/ftpkur.exe"},
    {3, "shot102_download.bmp", StageDownload},
    {3, "shot103_downloaded.bmp", Click, 194, 229},
    {1, "shot104_installed.bmp", Key, -1, -1, vk::Return},
    {0.5f, nullptr, Go, -1, -1, 0, "http://gb.frinet.free/"},
    {12, "shot105_guestbook.bmp", Key, -1, -1, vk::Tab}, // the text of the entry
    {0.3f, nullptr, Type, -1, -1, 0, "Привет всем из тура по Сети!"},
    {0.3f, nullptr, Key, -1, -1, vk::Tab}, // "Добавить запись"
    {0.5f, "shot106_typed.bmp", Key, -1, -1, vk::Return},
    {10, "shot107_posted.bmp", CtrlKey, -1, -1, 'N'},
    {3, "shot108_second.bmp", Go, -1, -1, 0, "http://anekdot.free/"},
    {8, nullptr, CtrlKey, -1, -1, 'D'},
    {1, "shot109_favourite.bmp", Key, -1, -1, vk::Return},
    {1, "shot110_added.bmp", Key, -1, -1, vk::Return},
    {0.5f, nullptr, Go, -1, -1, 0, "about:history"},
    {1, "shot111_history.bmp", Go, -1, -1, 0, "about:favedit"},
    {1, "shot112_favedit.bmp", PreparePage},
    {0.2f, nullptr, Go, -1, -1, 0, "file:///Мои сайты/Замер/страница.htm"},
    {1, "shot115_measured.bmp", MeasureDesk, -1, -1, 0, "a 20-KB page with ten pictures"},
    {0.5f, nullptr, RightClick, 30, 170},           // the first picture
    {0.5f, "shot116_pagemenu.bmp", Click, 60, 178}, // "Сохранить рисунок в «Картинки»"
    {0.5f, "shot117_saved.bmp", Click, 174, 30}, // "Сервис"
    {0.5f, nullptr, Click, 200, 52},             // "Свойства обозревателя..."
    {1, "shot118_options.bmp", Key, -1, -1, vk::Escape},
    {0.5f, nullptr, WorkOffline, -1, -1, 1},
    {0.5f, nullptr, Go, -1, -1, 0, "http://pogoda.free/"},
    {1, "shot113_offline.bmp", Key, -1, -1, vk::Escape},
    {0.5f, nullptr, WorkOffline, -1, -1, 0},
    {0.5f, nullptr, StageTimeout, -1, -1, 0, "http://www.kino.free/"},
    {2, "shot114_timeout.bmp", Point, 300, 200},
    {1, nullptr, StandUp},
    {2, nullptr, End},
};

// "/demosel": the games. Minesweeper's beginner window stands at (171, 10), its cells from
// (184, 95); cell (4, 4) is in the middle.
constexpr int kMidCellX = 256, kMidCellY = 167;
// Solitaire's window stands at (91, 2): the top card of its last column (six cards down), the waste.
constexpr int kLastColumnX = 91 + 10 + 6 * 44 + 18, kLastColumnY = 106 + 6 * 5 + 25;
constexpr int kWasteX = 91 + 54 + 18, kWasteY = 48 + 25;
constexpr Step kGamesSteps[] = {
    {1, nullptr, SitDownAndBoot},
    {6, nullptr, OpenRun, -1, -1, 0, "winmine"},
    {0.5f, nullptr, Key, -1, -1, vk::Return},
    {0.5f, nullptr, Click, kMidCellX, kMidCellY}, // the first click is always safe
    {0.5f, nullptr, PointMine},
    {0.3f, nullptr, RightClick}, // a flag
    {0.5f, nullptr, Point, kMidCellX, kMidCellY},
    {0.5f, "shot140_mines.bmp", PointMine},
    {0.3f, nullptr, Click},
    {1, "shot141_lost.bmp", Key, -1, -1, vk::F2},
    {0.5f, nullptr, Click, kMidCellX, kMidCellY},
    {0.5f, nullptr, SolveMines},
    {0.5f, nullptr, Click}, // the last safe cell: won, and a record
    {1, "shot142_won.bmp", Type, -1, -1, 0, "Тур"},
    {0.5f, nullptr, Key, -1, -1, vk::Return},
    {1, "shot143_champions.bmp", Key, -1, -1, vk::Return},
    {0.5f, nullptr, OpenSolitaire},
    {1, nullptr, MeasureDesk, -1, -1, 0, "Solitaire dealt"},
    {0.5f, "shot144_deal.bmp", Press, kLastColumnX, kLastColumnY},
    {0.3f, nullptr, Point, 300, 220},
    {0.3f, "shot145_drag.bmp", Release},
    {0.5f, nullptr, Click, 105, 33},  // "Игра"
    {0.5f, nullptr, Click, 120, 117}, // "Параметры..."
    {1, "shot146_options.bmp", Key, -1, -1, vk::Return},
    {0.5f, nullptr, StageWinnable},
    {0.5f, nullptr, Click, kWasteX, kWasteY},
    {0.2f, nullptr, Click}, // the double click sends the king home: won
    {12, nullptr, MeasureDesk, -1, -1, 0, "Solitaire's won animation, its trail full"},
    {0.5f, "shot147_bounce.bmp", Point, 300, 220},
    {1, nullptr, StandUp},
    {2, nullptr, End},
};

// "/demoftp": publishing. The line is dialled as in "/demoweb"; the FTP client opens on a folder of
// three files, logs in with the citizen's nick and password, sends them all, replaces the page with
// a newer copy, makes a folder on the server, sends a file into it and deletes the folder with its
// file; the browser then opens the site from the server.
// The FTP window's places: list rows from y 91 every 15 px; the middle column's buttons at x 228.
constexpr int kLocalRowX = 100, kRemoteRowX = 380, kFirstRowY = 98, kMiddleX = 256;
constexpr int row_y(int row) {
    return kFirstRowY + 15 * row;
}
constexpr Step kFtpSteps[] = {
    {1, nullptr, SitDownAndBoot},
    {6, nullptr, StageModem},
    {0.5f, nullptr, OpenDialup},
    {0.5f, nullptr, Click, 40, 96},
    {0.5f, nullptr, Click, kConnectX, kConnectY},
    {26, nullptr, PrepareSite},
    {0.5f, nullptr, OpenFtp},
    {1, "shot120_ftp.bmp", Key, -1, -1, vk::Tab}, // the host's field
    {0.3f, nullptr, Key, -1, -1, vk::Tab},
    {0.3f, nullptr, TypeNick},
    {0.3f, nullptr, Key, -1, -1, vk::Tab},
    {0.3f, nullptr, TypePassword},
    {0.5f, "shot121_login.bmp", Key, -1, -1, vk::Return},
    {3, "shot122_connected.bmp", Click, kMiddleX, 232}, // "Всё >>"
    {4, "shot123_uploading.bmp", Point, 300, 200},
    {16, "shot124_published.bmp", NoteFtp},
    {0.3f, nullptr, EditSitePage},
    {2, nullptr, Click, kLocalRowX, row_y(2)},   // index.htm, after "..", about.htm
    {0.5f, nullptr, Click, kMiddleX, 109},       // "Закачать"
    {1, "shot125_replace.bmp", Click, 139, 197}, // "Заменить"
    {4, "shot126_replaced.bmp", NoteFtp},
    {0.3f, nullptr, Click, kMiddleX, 208}, // "Папка"
    {0.5f, nullptr, Type, -1, -1, 0, "arhiv"},
    {0.5f, "shot127_newfolder.bmp", Key, -1, -1, vk::Return},
    {3, nullptr, Click, kRemoteRowX, row_y(0)}, // the folder, listed before the files
    {0.2f, nullptr, Click},                     // opened by the second click
    {2, nullptr, Click, kLocalRowX, row_y(1)},  // about.htm
    {0.5f, nullptr, Click, kMiddleX, 109},
    {4, "shot128_infolder.bmp", Click, kRemoteRowX, row_y(0)}, // ".." back up
    {0.2f, nullptr, Click},
    {2, nullptr, Click, kRemoteRowX, row_y(0)},
    {0.5f, nullptr, Click, kMiddleX, 184}, // "Удалить"
    {1, "shot129_delete.bmp", Key, -1, -1, vk::Return},
    {4, "shot130_deleted.bmp", NoteFtp},
    {0.5f, nullptr, GoOwnSite},
    {20, "shot131_site.bmp", Point, 300, 200},
    {1, nullptr, StandUp},
    {2, nullptr, End},
};

struct Tour {
    const Step* steps;
    int count;
};

Tour tour_of(const GameState& game) {
    if (game.app.demo.variant == "fs") return {kFilesSteps, static_cast<int>(std::size(kFilesSteps))};
    if (game.app.demo.variant == "net") return {kNetSteps, static_cast<int>(std::size(kNetSteps))};
    if (game.app.demo.variant == "web") return {kWebSteps, static_cast<int>(std::size(kWebSteps))};
    if (game.app.demo.variant == "sel") return {kGamesSteps, static_cast<int>(std::size(kGamesSteps))};
    if (game.app.demo.variant == "ftp") return {kFtpSteps, static_cast<int>(std::size(kFtpSteps))};
    return {kDesktopSteps, static_cast<int>(std::size(kDesktopSteps))};
}

void point(GameState& game, int x, int y) {
    float rx = 0, ry = 0;
    pc_point_at(game, x, y, rx, ry);
    game.input.mouse_x = static_cast<int>(rx);
    game.input.mouse_y = static_cast<int>(ry);
}

void post_key(int code, bool down) {
    plat::Event e;
    e.type = down ? plat::EventType::KeyDown : plat::EventType::KeyUp;
    e.vk = code;
    plat::post_event(e);
}

// A picture for the thumbnails, the wallpaper and the published site: a sunset over the sea.
std::string sunset_picture(int w = 160, int h = 120) {
    std::vector<uint8_t> rows(bmp_stride(w) * static_cast<size_t>(h));
    const int horizon = h * 3 / 8, sun_y = h * 5 / 12, radius = h * 3 / 20;
    for (int y = 0; y < h; ++y) // bottom row first
        for (int x = 0; x < w; ++x) {
            uint8_t* px = rows.data() + bmp_stride(w) * static_cast<size_t>(y) + static_cast<size_t>(x) * 3;
            const int dx = x - w / 2, dy = y - sun_y;
            const bool sea = y < horizon, sun = dx * dx + dy * dy < radius * radius;
            const int sky = (h - y) * 120 / h;
            px[2] = static_cast<uint8_t>(sun ? 255 : sea ? 20 + y : std::min(255, 120 + sky * 2));
            px[1] = static_cast<uint8_t>(sun ? 220 : sea ? 40 + y : std::min(255, 40 + sky));
            px[0] = static_cast<uint8_t>(sun ? 80 : sea ? 120 + y : 90);
        }
    const std::vector<uint8_t> file = bmp_file(w, h, rows);
    return {file.begin(), file.end()};
}

// The documents the files tour shows: a few pages, texts and a folder.
void prepare_folder(GameState& game) {
    const std::string& root = game.pc.disk.root();
    const std::string folder = kTourFolder;
    plat::root_make_folder(root, folder);
    plat::root_make_folder(root, folder + "\\Картинки сайта");
    plat::root_create_file(root, folder + "\\index.htm", pcfs::home_page());
    plat::root_create_file(root, folder + "\\о себе.htm", "<html><body>Обо мне</body></html>");
    plat::root_create_file(root, folder + "\\заметки.txt", "Купить модем.\r\nНаписать страничку.\r\n");
    plat::root_create_file(root, folder + "\\архив.zip", std::string(3000, 'z'));
    plat::root_create_file(root, folder + "\\закат.bmp", sunset_picture());
}

// The page whose drawing the web tour times: about 20 KB of text, a table and ten pictures.
void prepare_page(GameState& game) {
    const std::string& root = game.pc.disk.root();
    plat::root_make_folder(root, "Мои сайты\\Замер");
    std::string page =
        "<html><head><title>Двадцать килобайт</title></head><body bgcolor=\"#FFFFF0\">"
        "<h2>Страничка для замера</h2><table border=\"1\" cellpadding=\"4\" width=\"100%\"><tr>";
    for (int i = 0; i < 10; ++i) {
        const std::string number = std::to_string(i), name = std::string("к").append(number).append(".bmp");
        plat::root_save(root, std::string("Мои сайты\\Замер\\").append(name), sunset_picture());
        page.append("<td><img src=\"").append(name).append("\" width=\"").append(std::to_string(40 + i * 4));
        page.append("\"><br><a href=\"#")
            .append(number)
            .append("\">Снимок ")
            .append(number)
            .append("</a></td>");
        if (i == 4) page += "</tr><tr>";
    }
    page += "</tr></table>";
    for (int n = 1; page.size() < 20000; ++n)
        page.append("<p><b>Заметка ")
            .append(std::to_string(n))
            .append(
                ".</b> Модем поёт, страничка растёт строчка за строчкой, картинки приходят следом. "
                "<a href=\"index.htm\">Домой</a>, <i>курсив</i> и <font color=\"#800000\">цвет</font>.</p>");
    page += "</body></html>";
    plat::root_save(root, "Мои сайты\\Замер\\страница.htm", page);
}

// The site the FTP tour publishes, in a folder of its own below the sites folder.
constexpr const char* kSiteFolder = "Мои сайты\\Сайт тура";

std::string site_page(bool newer) {
    std::string page = "<html><head><title>Сайт тура</title></head><body bgcolor=\"#FFFFE0\">"
                       "<h2>Привет из тура!</h2><img src=\"zakat.bmp\" width=\"128\" height=\"96\">"
                       "<p>Эту страничку написали в Блокноте и закачали по FTP.</p>";
    if (newer) page += "<p><b>Страничка обновлена:</b> новый файл заменил старый на сервере.</p>";
    return page + "<p><a href=\"about.htm\">Обо мне</a></p></body></html>";
}

void prepare_site(GameState& game) {
    const std::string& root = game.pc.disk.root();
    const std::string folder = kSiteFolder;
    plat::root_make_folder(root, folder);
    plat::root_save(root, folder + "\\index.htm", site_page(false));
    plat::root_save(root, folder + "\\about.htm", "<html><body>Мне 12 лет, я люблю модемы.</body></html>");
    plat::root_save(root, folder + "\\zakat.bmp", sunset_picture(64, 48));
}

void open_ftp(GameState& game) {
    plat::ini_set(game.app.settings_path, "pc", "ftpkur", "1");
    game.pc.ftp.local_folder = kSiteFolder;
    desktop_open_icon(game, 7);
}

// Minesweeper's cell on the computer's screen.
void point_at_cell(GameState& game, int row, int column) {
    const mines::Field& f = game.pc.mines.game.field;
    const int w = f.columns * 16 + 26;
    point(game, std::max(2, (kPcScreenW - w) / 2) + 13 + column * 16 + 8,
          std::clamp(258 - f.rows * 16, 0, 10) + 85 + row * 16 + 8);
}

// Calls `visit(row, column, cell)` for every cell of the board being played.
template <typename Visit>
void each_cell(GameState& game, Visit visit) {
    mines::Game& board = game.pc.mines.game;
    for (int r = 0; r < board.field.rows; ++r)
        for (int c = 0; c < board.field.columns; ++c) visit(r, c, board.at(r, c));
}

void point_at_mine(GameState& game) {
    int row = -1, column = -1;
    each_cell(game, [&](int r, int c, const mines::Cell& cell) {
        if (row < 0 && cell.mine && cell.mark == mines::Mark::None) row = r, column = c;
    });
    if (row >= 0) point_at_cell(game, row, column);
}

void solve_mines(GameState& game) {
    int row = -1, column = -1;
    each_cell(game, [&](int r, int c, mines::Cell& cell) {
        if (cell.mine || cell.opened) return;
        if (row < 0)
            row = r, column = c; // kept closed for the tour's click
        else
            cell.opened = true;
    });
    if (row >= 0) point_at_cell(game, row, column);
}

void stage_winnable(GameState& game) {
    solitaire::Game& table = game.pc.solitaire.game;
    for (solitaire::Pile& pile : table.piles) pile = {};
    for (int suit = 0; suit < solitaire::kFoundations; ++suit) {
        solitaire::Pile& home = table.piles[static_cast<size_t>(solitaire::kFirstFoundation + suit)];
        for (int rank = solitaire::kAce; rank <= solitaire::kKing; ++rank)
            home.cards[static_cast<size_t>(home.count++)] =
                static_cast<solitaire::Card>(suit * 13 + rank) | solitaire::kFaceUp;
    }
    solitaire::Pile& clubs = table.piles[solitaire::kFirstFoundation + 3];
    solitaire::Pile& waste = table.piles[solitaire::kWaste];
    waste.cards[static_cast<size_t>(waste.count++)] = clubs.cards[static_cast<size_t>(--clubs.count)];
}

void sit_down(GameState& game, bool hold) {
    // Staged: the mother's surprise and the television lesson put the computer here.
    story_stage(game, true);
    game.pc.hold_boot = hold;
    flat_sit_at_computer(game);
}

void act(GameState& game, const Step& step) {
    static bool ctrl_held = false;
    if (ctrl_held) { // a Ctrl chord of the previous step ends now
        post_key(vk::Control, false);
        ctrl_held = false;
    }
    switch (step.action) {
        case SitDown:
        case SitDownAndBoot:
            sit_down(game, step.action == SitDown);
            break;
        case ReleaseBoot:
            game.pc.hold_boot = false;
            break;
        case Click:
            game.input.left_clicked = true;
            break;
        case RightClick:
            game.input.right_clicked = true;
            break;
        case OpenRun:
            shell_open_run(game);
            tour_type(step.text);
            break;
        case Key:
            tour_key(step.key);
            break;
        case CtrlKey:
            post_key(vk::Control, true);
            post_key(step.key, true);
            post_key(step.key, false);
            ctrl_held = true;
            break;
        case Type:
            tour_type(step.text);
            break;
        case PrepareFolder:
            prepare_folder(game);
            break;
        case PreparePage:
            prepare_page(game);
            break;
        case OpenFolder:
            explorer_open_path(game, step.text);
            break;
        case SetView:
            game.pc.docs.explorer.view = static_cast<explorer::View>(step.key);
            break;
        case OpenNotepad:
            notepad_new(game);
            break;
        case MeasureDesk: {
            char line[128];
            std::snprintf(line, sizeof line, "desk picture with %s: %.2f ms\r\n", step.text,
                          pc_measure_desk_picture(game, 40));
            diag_log_append(game.app, line);
            break;
        }
        case StageModem:
            story_stage_modem(game);
            game.life.card = 3600;
            ++game.life.home_count;
            break;
        case OpenDialup:
            dialup_open_window(game);
            break;
        case NoteLine: {
            // With the last failure or drop, should the line not be up.
            char line[512];
            std::snprintf(line, sizeof line, "line: %s at %d bit/s (%s / %s / %s)\r\n",
                          dialup_state(game) == dialup::State::Connected ? "connected" : "not connected",
                          dialup_speed(game), game.pc.dialup.modem.failure_text.c_str(),
                          game.pc.dialup.modem.notice.c_str(),
                          std::string(pc_modal_text(game.pc.ui)).c_str());
            diag_log_append(game.app, line);
            break;
        }
        case Go:
            browser_go(game, step.text);
            break;
        case WorkOffline:
            plat::ini_set(game.app.settings_path, "web", "offline", step.key ? "1" : "0");
            break;
        case StageTimeout: {
            browser_go(game, step.text);
            BrowserPage& page = game.pc.browser.windows[static_cast<size_t>(game.pc.browser.active)].page;
            page.awaited_for = 25;
            page.resent = true;
            break;
        }
        case StageDownload:
            game.pc.browser.download.done = std::max(0.0, game.pc.browser.download.total - 2000);
            break;
        case PointMine:
            point_at_mine(game);
            break;
        case SolveMines:
            solve_mines(game);
            break;
        case OpenSolitaire:
            plat::ini_set(game.app.settings_path, "pc", "kosynka", "1");
            desktop_open_icon(game, 9);
            break;
        case Press:
            game.input.left_clicked = game.input.left_held = true;
            break;
        case Release:
            game.input.left_held = false;
            break;
        case StageWinnable:
            stage_winnable(game);
            break;
        case PrepareSite:
            prepare_site(game);
            break;
        case EditSitePage:
            plat::root_save(game.pc.disk.root(), std::string(kSiteFolder) + "\\index.htm", site_page(true));
            break;
        case OpenFtp:
            open_ftp(game);
            break;
        case TypeNick:
            tour_type(game.passport.citizen.nick);
            break;
        case TypePassword:
            tour_type(demo_password(game));
            break;
        case NoteFtp: {
            const std::deque<std::string>& log = game.pc.ftp.session.log;
            diag_log_append(game.app, "ftp: " + (log.empty() ? std::string() : log.back()) + "\r\n");
            break;
        }
        case GoOwnSite:
            browser_go(game, "http://home.frinet.free/~" + game.passport.citizen.nick + "/");
            break;
        case StandUp: {
            char line[96];
            const RoomMonitorCost cost = pc_measure_room_monitor(game, 40);
            std::snprintf(line, sizeof line, "room monitor: picture %.2f ms, change check %.2f ms\r\n",
                          cost.picture_ms, cost.check_ms);
            diag_log_append(game.app, line);
            tour_key(vk::Escape);
            break;
        }
        case Point:
        case End:
            break;
    }
}

} // namespace

void computer_tour_step(GameState& game, float dt) {
    TourState& tour = game.tour;
    tour_register_citizen(game);
    if (game.world.scene != SceneHome || tour.step < 0 || !game.flat.home_applied) return;
    const Tour steps = tour_of(game);
    if (tour.step >= steps.count) return;
    const Step& step = steps.steps[tour.step];
    tour.step_time += dt;
    if (tour.step_time < step.wait) return;
    tour.step_time = 0;
    if (step.shot) tour_shot(game, step.shot);
    if (step.x >= 0) point(game, step.x, step.y);
    act(game, step);
    if (step.action == End) {
        diag_log_append(game.app, "computer of " + game.passport.citizen.nick + "\r\n");
        demo_log_step(game, "end");
        game.app.running = false;
        tour.step = -1;
        return;
    }
    ++tour.step;
}
