// Shared between the browser's requests (browser.cpp) and its windows (browser_window.cpp).
#pragma once

#include "game/pc/browser/browser.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace browser {

constexpr size_t kAddressMax = 199;

BrowserState& state(GameState& game);
BrowserWindow* active_window(GameState& game);
void read_settings(GameState& game);

// [Pages]
// Bytes the modem has delivered of the page and its pictures (a page made here: all of them).
int64_t modem_bytes(const GameState& game, const BrowserPage& p);
// The page's HTML and its pictures.
int64_t total_bytes(const BrowserPage& p);
// Bytes of the HTML delivered so far (all of it: INT_MAX).
int delivered_bytes(const GameState& game, const BrowserPage& p);

// The picture cache's entry for the address, asked for when it is new (null for addresses that
// are neither http:// nor file:///).
web::WebPicture* picture(GameState& game, std::string_view address);

// The engine's view of the pictures of one page: their sizes as the cache knows them (asked for when
// new), and how much of each the modem has delivered.
class PagePictures final : public html::Pictures {
  public:
    PagePictures(GameState& game, const BrowserPage& page) : game_(game), page_(page) {}
    // Shares the bytes beyond the HTML among the page's pictures, in page order.
    void prepare();
    html::PictureInfo info(std::string_view address) const override;
    html::PictureView view(std::string_view address) const override;

  private:
    float fraction(std::string_view address) const;

    GameState& game_;
    const BrowserPage& page_;
    bool all_ = true;
    std::vector<int> costs_;
    std::vector<std::string_view> addresses_;
    std::vector<int64_t> received_;
};

// [Requests]
// Loads the address in window `w` (no new back/forward entry); `post` holds a form's data.
void load(GameState& game, BrowserWindow& w, std::string_view address, std::string_view post = {});
// A new navigation: into the back/forward list, then loaded.
void navigate(GameState& game, BrowserWindow& w, std::string_view address, std::string_view post = {});
// After a layout: the scroll a page had when it was left (back or forward), or the anchor the
// address named, comes to the top.
void scroll_to_fragment(BrowserPage& p);
// "Обновить": the page shown, or the one asked for while none is.
void reload(GameState& game, BrowserWindow& w);
// Back or forward in the window's list.
void step(GameState& game, BrowserWindow& w, bool forward);
// "Остановить": the page stays as far as it has arrived.
void stop(BrowserPage& p);
void close_window(GameState& game, int index);
// The home page setting.
std::string home_address(const GameState& game);

// [Dialogs]
// "Добавление в избранное" for an http:// or file:/// address, the name offered being `name` (the
// page's title, a link's text) or else the address; other addresses are refused in a message.
void add_favourite(GameState& game, std::string_view address, std::string_view name);
// "Свойства обозревателя".
void open_internet_options(GameState& game);
// The page cannot be had off-line: offers to connect, then opens it once the modem is connected.
void open_offline_dialog(GameState& game, std::string_view address);
// The "work off-line" setting.
bool working_offline(const GameState& game);
void set_working_offline(GameState& game, bool offline);

} // namespace browser
