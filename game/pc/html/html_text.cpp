// Hit testing, text positions, selection and copy, what links do, and form data.
#include "game/pc/html/html_local.h"

#include "common/text.h"

#include <cstdio>
#include <cstdlib>

namespace html {
namespace {

// Byte limits for copied text, encoded form data, each javascript argument, and a status line
// built from a link's address.
constexpr size_t kCopyMax = 32760, kFormDataMax = 5990, kFavouriteMax = 159, kStatusMax = 159;

// The first area of image map `map` containing the point (relative to the picture), or -1.
int area_at(const Document& doc, int map, int x, int y) {
    // Areas are tried in table order, so where areas of one map overlap, the earliest wins.
    for (int k = 0; k < doc.area_count; ++k) {
        const Area& a = doc.areas[k];
        if (a.map != map) continue;
        const auto& c = a.coords;
        bool inside = false;
        if (a.shape == 0) {
            // Left and top edges are inside, right and bottom outside: with coords 1,2,3,4, (1,2)
            // hits and (3,2) misses.
            inside = a.coord_count >= 4 && c[0] <= x && x < c[2] && c[1] <= y && y < c[3];
        } else if (a.shape == 1) {
            // Centre (c0, c1), radius c2, with the edge counted inside; the squares are taken in
            // 64 bits because the coordinates are 32-bit.
            const int64_t dx = x - c[0], dy = y - c[1], r = c[2];
            inside = a.coord_count >= 3 && dx * dx + dy * dy <= r * r;
        } else if (a.coord_count >= 6) {
            // Even-odd crossing test over at least three vertices; an odd last coordinate is
            // ignored. The division is reached only when yi and yj differ, because the first test
            // fails otherwise.
            const int n = a.coord_count / 2;
            for (int i = 0, j = n - 1; i < n; j = i++) {
                const double xi = c[2 * i], yi = c[2 * i + 1], xj = c[2 * j], yj = c[2 * j + 1];
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
            }
        }
        if (inside) return k;
    }
    return -1;
}

// The character boundary nearest to `x` pixels into a run, and the character under it.
TextPosition position_in(const Document& doc, const Fonts& fonts, int item, int x) {
    const Item& it = doc.items[item];
    const std::string_view s = doc.pool.view(it.text);
    const auto& adv = fonts.advance(it.font);
    // Past the end of the run, the offset is its length and the character its last one (0 when
    // empty).
    TextPosition pos{item, static_cast<int>(s.size()), std::max(0, static_cast<int>(s.size()) - 1)};
    int pen = 0;
    bool found_character = false;
    for (size_t k = 0; k < s.size(); ++k) {
        const int a = adv[static_cast<uint8_t>(s[k])];
        // The character is the first one whose right edge lies past x. The offset stops before the
        // first character whose midpoint, rounded up, lies past x. With 6-px characters, x = 8
        // gives character 1 and offset 1; x = 10 gives character 1 and offset 2.
        if (!found_character && x < pen + a) {
            pos.character = static_cast<int>(k);
            found_character = true;
        }
        if (x < pen + a / 2 + (a % 2)) {
            pos.offset = static_cast<int>(k);
            break;
        }
        pen += a;
    }
    // Keeps character 0 for points left of the run even when the first advances are zero.
    if (x < 0) pos.character = 0;
    return pos;
}

bool is_word(char ch) {
    const auto c = static_cast<uint8_t>(ch);
    // Letters, digits, '@', '_', '-', '.', bytes 0xA8 and 0xB8 and all bytes from 0xC0 up, so a
    // double-click takes an e-mail address or a dotted name as one word.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '@' ||
           c == '_' || c == '-' || c == '.' || c == 0xA8 || c == 0xB8 || c >= 0xC0;
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && text::iequals_1251(s.substr(0, prefix.size()), prefix);
}

// The quoted arguments of a javascript: call, "%20" read as a space, each up to 159 characters.
int quoted_arguments(std::string_view call, std::string* out, int wanted) {
    int found = 0;
    // Either quote opens an argument that only the same quote closes; an unclosed one ends the
    // scan. ('a%20b','T') gives "a b" and "T".
    for (size_t i = 0; i < call.size() && found < wanted; ++i) {
        if (call[i] != '\'' && call[i] != '"') continue;
        const size_t end = call.find(call[i], i + 1);
        if (end == std::string_view::npos) break;
        std::string& arg = out[found++];
        arg.clear();
        // "%20" counts as one character toward the 159-byte cap. Text past the cap is dropped, but
        // the scan still resumes after the closing quote.
        for (size_t k = i + 1; k < end && arg.size() < kFavouriteMax; ++k) {
            if (call.compare(k, 3, "%20") == 0) {
                arg.push_back(' ');
                k += 2;
            } else {
                arg.push_back(call[k]);
            }
        }
        i = end;
    }
    return found;
}

void escape_into(std::string& out, std::string_view value) {
    for (char c : value) {
        // Space becomes '+' and the listed reserved bytes become %XX in upper-case hex ('&' to
        // %26); every other byte, high ones included, is copied as it is.
        if (c == ' ') {
            out.push_back('+');
        } else if (c == '#' || c == '%' || c == '&' || c == '+' || c == '=' || c == '?' || c == '\r' ||
                   c == '\n') {
            char hex[4];
            // A four-byte buffer holds the three escape characters and snprintf's terminator; only
            // the three are appended.
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned>(static_cast<uint8_t>(c)));
            out.append(hex, 3);
        } else {
            out.push_back(c);
        }
    }
}

} // namespace

Hit hit(const Document& doc, const PageView& view, int x, int y, int delivered) {
    Hit h;
    // Only text, picture and control items that have arrived are tested, and the point must lie in
    // both the item and its scroll box's view.
    for (int i = 0; i < doc.item_count; ++i) {
        const Item& it = doc.items[i];
        if (it.type != ItemType::text && it.type != ItemType::picture && it.type != ItemType::control)
            continue;
        if (!is_delivered(it, delivered)) continue;
        const Placed at = place(doc, view, it);
        if (!at.rect.contains(x, y) || !at.clip.contains(x, y)) continue;
        // The picture is the first one under the point whether or not it links. The item is the
        // first one that gives a link or a control, so a plain run on top does not hide a link
        // below it.
        if (it.type == ItemType::picture && h.picture < 0) h.picture = i;
        if (h.item < 0) {
            // A picture's image map is tried first; when no area matches, the picture's own link
            // is used.
            if (it.type == ItemType::picture && it.map >= 0)
                h.area = area_at(doc, it.map, x - at.rect.x, y - at.rect.y);
            if (h.area >= 0) {
                h.link = doc.areas[h.area].link;
            } else if (it.type == ItemType::control && it.object >= 0) {
                h.control = it.object;
            } else if (it.type != ItemType::control && it.link >= 0) {
                h.link = it.link;
            }
            if (h.link >= 0 || h.control >= 0) h.item = i;
        }
        // Both results are found, so later items cannot change them.
        if (h.item >= 0 && h.picture >= 0) break;
    }
    return h;
}

TextPosition word_at(const Document& doc, const PageView& view, const Fonts& fonts, int x, int y,
                     int delivered, bool nearest) {
    int best = -1;
    int64_t best_distance = INT64_MAX;
    for (int i = 0; i < doc.item_count; ++i) {
        const Item& it = doc.items[i];
        if (it.type != ItemType::text || !is_delivered(it, delivered)) continue;
        const Placed at = place(doc, view, it);
        // Runs whose scroll box view excludes the point, or that are scrolled fully out of it, are
        // skipped, so the nearest run is always one shown around the point.
        if (!at.clip.contains(x, y) || at.rect.intersect(at.clip).empty()) continue;
        const Rect& r = at.rect;
        if (r.contains(x, y)) return position_in(doc, fonts, i, x - r.x);
        if (!nearest) continue;
        const int dy = y < r.y ? r.y - y : y >= r.y + r.h ? y - (r.y + r.h - 1) : 0;
        const int dx = x < r.x ? r.x - x : x >= r.x + r.w ? x - (r.x + r.w - 1) : 0;
        // Vertical distance outweighs any horizontal one: a run 5 px to the right on the same row
        // scores 5, a run 1 px above scores 1000000.
        const int64_t distance = int64_t{dy} * 1000000 + dx;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    if (best < 0) return {};
    // x may fall left or right of the run; position_in then gives its first or its end position.
    return position_in(doc, fonts, best, x - place(doc, view, doc.items[best]).rect.x);
}

Selection select_clicks(const Document& doc, const TextPosition& at, int clicks) {
    if (at.item < 0 || at.item >= doc.item_count) return {};
    const Item& it = doc.items[at.item];
    const std::string_view s = doc.pool.view(it.text);
    const int length = static_cast<int>(s.size());
    // A single click, or a click on an empty run, gives a collapsed selection at the point.
    if (clicks <= 1 || length == 0) return {at, at};
    if (clicks == 2) {
        const int c = std::clamp(at.character, 0, length - 1);
        int first = c, last = c + 1;
        // A non-word character selects itself alone. A word drops trailing '-' and '.', so
        // clicking "end." selects "end".
        if (is_word(s[c])) {
            while (first > 0 && is_word(s[first - 1])) --first;
            while (last < length && is_word(s[last])) ++last;
            while (last > first && (s[last - 1] == '-' || s[last - 1] == '.')) --last;
            if (last == first) last = (first = c) + 1; // only dropped characters: the one clicked
        }
        return {{at.item, first, first}, {at.item, last, last}};
    }
    // Three or more clicks select every text run that shares the clicked item's line number, from
    // the first run's start to the last run's end.
    Selection line;
    for (int i = 0; i < doc.item_count; ++i) {
        const Item& run = doc.items[i];
        if (run.type != ItemType::text || run.line != it.line) continue;
        if (line.start.item < 0) line.start = {i, 0, 0};
        line.end = {i, run.text.length, 0};
    }
    return line;
}

// From the start of the first arrived text run to the end of the last; left as the default
// Selection when there is none.
Selection select_all(const Document& doc, int delivered) {
    Selection all;
    for (int i = 0; i < doc.item_count; ++i) {
        const Item& it = doc.items[i];
        if (it.type != ItemType::text || !is_delivered(it, delivered)) continue;
        if (all.start.item < 0) all.start = {i, 0, 0};
        all.end = {i, it.text.length, 0};
    }
    return all;
}

std::string copy_text(const Document& doc, const Selection& selection) {
    std::string out;
    if (selection.empty()) return out;
    TextPosition a, b;
    ordered(selection, a, b);
    const Item* previous = nullptr;
    for (int i = std::max(0, a.item); i <= b.item && i < doc.item_count && out.size() < kCopyMax; ++i) {
        const Item& it = doc.items[i];
        if (it.type != ItemType::text) continue;
        const std::string_view s = doc.pool.view(it.text);
        int from = 0, to = 0;
        selected_part(selection, i, static_cast<int>(s.size()), from, to);
        // Text on the same line is joined by a space only when there is a gap. After a wrapped
        // line, one space is added unless the text already ends in one. A word split across lines
        // is joined directly, and a hard break or a skipped line gives CRLF.
        if (previous) {
            const Item& p = *previous;
            if (it.line == p.line) {
                if (it.x > p.x + p.width) out.push_back(' ');
            } else if (it.line == p.line + 1 && p.line < kMaxLineKinds &&
                       doc.line_ends[p.line] != LineEnd::brk) {
                if (doc.line_ends[p.line] == LineEnd::wrapped && (out.empty() || out.back() != ' '))
                    out.push_back(' ');
            } else {
                out.append("\r\n");
            }
        }
        // The non-breaking byte 0xA0 is copied as a plain space.
        for (int k = from; k < to; ++k) out.push_back(s[k] == '\xA0' ? ' ' : s[k]);
        previous = &it;
    }
    // The loop stops taking runs once past the limit, and the result is cut to exactly kCopyMax.
    if (out.size() > kCopyMax) out.resize(kCopyMax);
    return out;
}

LinkAction link_action(const Document& doc, int link) {
    LinkAction action;
    if (link < 0 || link >= doc.link_count) return action;
    const Link& l = doc.links[link];
    const std::string_view address = text::trim(l.address);
    // A javascript: link never opens. Only the first "addfavorite", in any case, followed by two
    // quoted arguments becomes a favourite; any other call leaves the action at its default.
    if (starts_with_nocase(address, "javascript:")) {
        const std::string_view call = address.substr(11);
        for (size_t k = 0; k + 11 <= call.size(); ++k) {
            if (!text::iequals_1251(call.substr(k, 11), "addfavorite")) continue;
            std::string arguments[2];
            if (quoted_arguments(call.substr(k + 11), arguments, 2) == 2) {
                action.kind = LinkAction::Kind::favourite;
                action.address = std::move(arguments[0]);
                action.title = std::move(arguments[1]);
            }
            break;
        }
        return action;
    }
    action.kind = LinkAction::Kind::open;
    // The trimmed address is used only for the javascript: check; the link's address as written is
    // resolved against the page address.
    action.address = std::string(resolve(doc.address, l.address).view());
    action.new_window = l.new_window;
    return action;
}

std::string_view link_status(const Document& doc, int link, Address& scratch) {
    if (link < 0 || link >= doc.link_count) return {};
    const Link& l = doc.links[link];
    // The view points into the link or into `scratch`, so the caller must keep `scratch` unchanged
    // while using it.
    if (!l.status.empty()) return l.status;
    scratch = resolve(doc.address, l.address);
    return scratch.view().substr(0, kStatusMax);
}

std::string form_data(const Document& doc, int form, int pressed_submit) {
    std::string out;
    // Pairs are written in control order as name=value joined by '&'; names are copied unescaped.
    // Once the data passes the limit, no more controls are added.
    for (int k = 0; k < doc.control_count && out.size() < kFormDataMax; ++k) {
        const Control& c = doc.controls[k];
        if (c.form != form || form < 0 || c.name.empty()) continue;
        std::string_view value;
        switch (c.kind) {
            case ControlKind::submit:
                // Only the submit button that was pressed is sent.
                if (k != pressed_submit) continue;
                value = c.value;
                break;
            case ControlKind::select:
                if (c.option_count == 0) continue;
                // The selected index is clamped into the select's own options, and a select with
                // no options is left out.
                value =
                    doc.options[c.first_option + std::clamp<int>(c.selected, 0, c.option_count - 1)].value;
                break;
            case ControlKind::checkbox:
            case ControlKind::radio:
                if (!c.checked) continue;
                value = c.value;
                break;
            // Text, password, hidden and text area controls send their value even when it is
            // empty.
            default:
                value = c.value;
        }
        if (!out.empty()) out.push_back('&');
        out += c.name;
        out.push_back('=');
        escape_into(out, value);
    }
    if (out.size() > kFormDataMax) {
        size_t cut = kFormDataMax;
        // Never half an escape.
        for (size_t k = cut >= 2 ? cut - 2 : 0; k < cut; ++k)
            if (out[k] == '%') cut = k;
        out.resize(cut);
    }
    return out;
}

Submission submit(const Document& doc, int form, int pressed_submit) {
    Submission s;
    if (form < 0 || form >= doc.form_count) return s;
    const Form& f = doc.forms[form];
    const Address action = resolve(doc.address, f.action);
    s.post = f.post;
    s.data = form_data(doc, form, pressed_submit);
    // A POST form keeps the data as the body and sends it to the resolved action.
    if (s.post) {
        s.address = std::string(action.view());
        return s;
    }
    const std::string_view base = action.view();
    // A GET form replaces any query in the action with '?' and the data: "/go?x=1" with q=a+b
    // gives "/go?q=a+b" after resolving. The address is then cut to kMaxAddress and the body
    // emptied.
    s.address = std::string(base.substr(0, std::min(base.find('?'), base.size())));
    s.address.push_back('?');
    s.address += s.data;
    if (s.address.size() > static_cast<size_t>(kMaxAddress)) s.address.resize(kMaxAddress);
    s.data.clear();
    return s;
}

} // namespace html
