// What the HTML engine's benchmarks share: a typical page of the in-game web and the pictures it
// shows.
#pragma once

#include "game/pc/html/html.h"

#include <climits>
#include <string>
#include <string_view>

// Pictures of 100 x 75, 4,000 bytes each: all known and ready, or with `some_missing` every other
// one unknown and the known ones 60 % arrived.
class BenchPictures final : public html::Pictures {
  public:
    explicit BenchPictures(bool some_missing) : some_missing_(some_missing) {
        image_.width = image_.height = 8;
        image_.rgba.assign(8 * 8 * 4, 200);
    }
    html::PictureInfo info(std::string_view address) const override {
        if (missing(address)) return {};
        return {100, 75, 4000, !some_missing_};
    }
    html::PictureView view(std::string_view address) const override {
        return {missing(address) ? nullptr : &image_, some_missing_ ? 0.6f : 1.0f};
    }

  private:
    bool missing(std::string_view address) const { return some_missing_ && address.size() % 2; }

    bool some_missing_;
    PcImage image_;
};

// A portal page of about 20 KB: a header table with a logo and a banner, a menu column with a dot
// picture before each entry, news with a photo in each of the first `photos` rows, a form. Its
// distinct pictures are the logo, the banner, the dot and the photos.
inline std::string typical_page(int photos = INT_MAX) {
    std::string s =
        "<html><head><title>Городской портал</title><meta name=dgc-status content='Новости'>"
        "</head><body bgcolor=#FFFFFF link=#003399 leftmargin=0 topmargin=0>"
        "<table width=100% cellpadding=0 cellspacing=0><tr bgcolor=#003366><td width=160>"
        "<img src=img/logo.gif width=160 height=60></td><td align=center><a href=/ad>"
        "<img src=img/banner.gif width=468 height=60 alt=Реклама></a></td></tr></table>"
        "<marquee><font color=red>Внимание! Новое расписание автобусов</font></marquee>"
        "<table width=100% cellpadding=4 cellspacing=0><tr><td width=150 valign=top bgcolor=#E8EEF8>";
    for (int i = 0; i < 12; ++i)
        s += "<img src=img/dot.gif width=7 height=7> <a href=section" + std::to_string(i) + ".htm>Раздел " +
             std::to_string(i) + "</a><br>";
    s += "<form action=/search><input name=q size=14><select name=w><option>везде<option>в новостях</select>"
         "<input type=submit value=Найти></form></td><td valign=top><h2>Главное за сегодня</h2>"
         "<table cellpadding=3 width=100%>";
    for (int i = 0; s.size() < 19000; ++i) {
        s += "<tr><td valign=top width=110>";
        if (i < photos) s += "<img src=img/news" + std::to_string(i) + ".jpg width=100 height=75 alt=Фото>";
        s += "</td><td valign=top><font size=-1 color=gray>14.12.2001 18:" + std::to_string(10 + i % 50) +
             "</font><br><b><a href=news/" + std::to_string(i) + ".htm>Заголовок новости номер " +
             std::to_string(i) +
             "</a></b><br>Строители обещают закончить ремонт пешеходного моста до&nbsp;31 декабря. По словам "
             "прораба, осталось положить асфальт и покрасить перила, но мешают морозы.</td></tr>";
    }
    s += "</table><ul><li>Продам модем<li>Куплю видеомагнитофон</ul></td></tr></table>"
         "<hr><center><small>&copy; 2001</small></center></body></html>";
    return s;
}
