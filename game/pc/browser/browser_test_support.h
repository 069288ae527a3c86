// The browser's windows on a desk whose modem is connected at 28,800 bit/s, for the browser's tests.
#pragma once

#include "game/net/line_test_util.h"
#include "game/net/link.h"
#include "game/pc/browser/browser_local.h"
#include "game/pc/pc_test_support.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

struct BrowserDesk : PcDeskFixture {
    BrowserDesk() {
        game->link.state = LinkConnected;
        game->pc.dialup.modem.state = dialup::State::Connected;
        game->pc.dialup.modem.kind = dialup::Kind::Free;
        game->pc.dialup.modem.speed = 28800;
        game->app.data_folder = dir.native;
    }
    BrowserState& browser() { return game->pc.browser; }
    const BrowserPage& page(int window) const {
        return game->pc.browser.windows[static_cast<size_t>(window)].page;
    }
    // What went to the server since the last call.
    std::string sent() { return std::exchange(game->link.send_queue, {}); }
    void answer(int number, std::string_view address, std::string_view html, int status = 200) {
        link_dispatch(*game,
                      make_line({"WPAGE", std::to_string(number), std::string(address),
                                 std::to_string(status), std::to_string(html.size()), std::string(html)}));
    }
    void wait(float seconds) {
        for (float t = 0; t < seconds; t += 0.1f) browser_frame(*game, 0.1f);
    }
    // A window showing the page, answered at once.
    void open_page(std::string_view address, std::string_view html) {
        browser_open(*game, address);
        answer(browser().request, address, html);
        sent();
    }
    // The text as the last frame drew it: the topmost drawing, or the first one.
    const DrawnText* drawn(std::string_view label, bool first = false) const {
        const auto same = [&](const DrawnText& t) { return t.text == label; };
        const auto& texts = painter.texts;
        if (first) {
            const auto it = std::ranges::find_if(texts, same);
            return it == texts.end() ? nullptr : &*it;
        }
        const auto it = std::find_if(texts.rbegin(), texts.rend(), same);
        return it == texts.rend() ? nullptr : &*it;
    }
    void click(std::string_view label, bool first = false) {
        frame({});
        const DrawnText* text = drawn(label, first);
        ASSERT_NE(text, nullptr) << label;
        frame({.x = text->x + 2, .y = text->y + 6, .left = true});
    }
    // A menu item drawn with its check mark (left of its label).
    bool checked(std::string_view label) const {
        const DrawnText* text = drawn(label);
        return text && std::ranges::any_of(painter.rects, [&](const DrawnRect& r) {
                   return r.x >= text->x - 13 && r.x < text->x - 6 && r.y >= text->y - 6 &&
                          r.y < text->y + 10 && r.w <= 7 && r.h == 1;
               });
    }
};
