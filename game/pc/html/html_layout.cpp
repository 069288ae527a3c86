/*
 * Lays out a tokenized HTML page as a flat list of positioned items: text runs, pictures,
 * controls, rules, boxes, frames and scroll boxes. The document also keeps the page's links,
 * anchors, forms, controls and line kinds. load_page tokenizes the page once and reads what does
 * not depend on width: title, metas, image maps and the matching end of each table token. layout
 * can then run again for any width, resetting counts to what load_page left and keeping what the
 * user typed into controls. Flow is a pen over one column: run() walks a token range, text goes
 * word by word through word() and place(), tags change a StyleStack, and tables and scroll boxes
 * start child flows for their cells and content. Tables are first measured by non-emitting flows,
 * with their minimum and preferred widths cached per table token, and then laid out by emitting
 * flows and moved into place.
 */
#include "game/pc/html/html_layout.h"

#include "common/fnv1a.h"
#include "common/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace html {
namespace {

// Column width for measuring a cell's preferred width: wide enough that a line wraps only when its
// content is wider than this.
constexpr int kMeasureWide = 20000;
// Pixels taken from a scroll box's width for its bar when the content is taller than the box.
constexpr int kScrollBarWidth = 16;

// Keeps at most `max` bytes; substr clamps, so a shorter string comes back whole.
std::string cut(std::string_view s, size_t max) {
    return std::string(s.substr(0, max));
}

// The value of property `name` in a style attribute ("a: b; c: d"), trimmed.
std::optional<std::string_view> style_value(std::string_view style, std::string_view name) {
    // Declarations are taken one at a time up to the next ';' or the end. The first whose trimmed
    // name matches case-insensitively wins, so 'color: red; COLOR: blue' gives 'red'.
    while (!style.empty()) {
        const size_t semi = std::min(style.find(';'), style.size());
        const std::string_view declaration = style.substr(0, semi);
        const size_t colon = declaration.find(':');
        if (colon != std::string_view::npos &&
            text::iequals_1251(text::trim(declaration.substr(0, colon)), name))
            return text::trim(declaration.substr(colon + 1));
        // Dropping semi + 1 skips the ';'. It is clamped to the size for a last declaration
        // without one, which empties the view and ends the loop.
        style.remove_prefix(std::min(semi + 1, style.size()));
    }
    return std::nullopt;
}

// A length from a style property: pixels ("120px" or "120") or a per cent of `whole`.
int style_pixels(std::string_view style, std::string_view name, int whole, int fallback) {
    const std::string_view v = style_value(style, name).value_or("");
    // Only a leading digit counts, so 'auto', '-5px' or a missing property give the fallback.
    if (v.empty() || v[0] < '0' || v[0] > '9') return fallback;
    int n = 0;
    size_t k = 0;
    // Each step is capped at 1000000, so a long run of digits cannot overflow int.
    for (; k < v.size() && v[k] >= '0' && v[k] <= '9'; ++k) n = std::min(n * 10 + (v[k] - '0'), 1000000);
    // A '%' right after the digits makes the value a share of `whole`, at most 100 per cent, so
    // '50%' of 800 gives 400. Anything else after the digits, such as 'px' or nothing, leaves the
    // plain number, so '120px' gives 120.
    return k < v.size() && v[k] == '%' ? static_cast<int>(int64_t{whole} * std::min(n, 100) / 100) : n;
}

// The address inside the first "url(...)" of a style text, without quotes.
std::string_view style_url(std::string_view style) {
    size_t at = 0;
    // The search ignores case, so 'URL(' is found too.
    for (; at + 4 <= style.size(); ++at)
        if (text::iequals_1251(style.substr(at, 4), "url(")) break;
    // A style with no 'url(' gives an empty view.
    if (at + 4 > style.size()) return {};
    std::string_view v = style.substr(at + 4);
    // The address runs up to the first ')', or to the end when there is none, and is trimmed, so
    // "url( 'a.gif' )" gives 'a.gif' once the quote step below has run.
    v = text::trim(v.substr(0, std::min(v.find(')'), v.size())));
    // Quotes are removed only when the same kind opens and closes the value.
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    return v;
}

// "key=colour; ..." for the page's scroll bar; what is not given follows from the face.
void read_scroll_bar_colours(std::string_view list, ScrollBarColours& out) {
    // Marks a key that was not given; it has the top byte set, unlike the 24-bit defaults written
    // below. Each key's current value is passed as parse_colour's second argument.
    constexpr uint32_t kUnset = 0xFF000000;
    uint32_t face = kUnset, track = kUnset, arrow = kUnset, highlight = kUnset, shadow = kUnset,
             light = kUnset, dark_shadow = kUnset, base = kUnset;
    // Each key name is paired with the variable it fills. Names are compared case-insensitively,
    // and a key given twice is written twice.
    const std::pair<std::string_view, uint32_t*> keys[] = {{"face", &face},
                                                           {"track", &track},
                                                           {"arrow", &arrow},
                                                           {"highlight", &highlight},
                                                           {"shadow", &shadow},
                                                           {"3dlight", &light},
                                                           {"darkshadow", &dark_shadow},
                                                           {"base", &base}};
    while (!list.empty()) {
        const size_t semi = std::min(list.find(';'), list.size());
        const std::string_view pair = list.substr(0, semi);
        // The pair is cut off the list before it is checked, so a pair without '=' is skipped and
        // the loop still moves on.
        list.remove_prefix(std::min(semi + 1, list.size()));
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = text::trim(pair.substr(0, std::min<size_t>(eq, 15)));
        for (const auto& [name, colour] : keys)
            if (text::iequals_1251(key, name)) *colour = parse_colour(pair.substr(eq + 1), *colour);
    }
    // Without a face colour nothing is written, and `out` keeps what it had even when other keys
    // were given.
    if (face == kUnset) return;
    // Halves each channel, so 0xC0C0C0 becomes 0x606060. The mask stops a bit shifted out of one
    // channel from entering the next.
    const auto half = [](uint32_t c) { return (c >> 1) & 0x7F7F7F; };
    out.set = true;
    out.face = face;
    out.shadow = shadow != kUnset ? shadow : half(face);
    out.dark_shadow = dark_shadow != kUnset ? dark_shadow : half(face);
    // The track defaults to the halved face raised by 0x80 in each channel. A halved channel is at
    // most 0x7F, so the sum never carries: 0xC0C0C0 gives 0x606060 + 0x808080 = 0xE0E0E0.
    out.track = track != kUnset ? track : half(face) + 0x808080;
    out.arrow = arrow != kUnset ? arrow : 0xFFFFFF;
    out.highlight = highlight != kUnset ? highlight : 0xFFFFFF;
    out.light = light != kUnset ? light : face;
    out.base = base != kUnset ? base : face;
}

// Reads the image maps: their names and areas, each area a link of its own.
void read_maps(Document& doc) {
    const std::string_view text = doc.text;
    // Index of the last map opened; areas before the first map are ignored. Closing tokens are
    // skipped, so a </map> does not reset it.
    int current = -1;
    for (int i = 0; i < doc.tokens.count; ++i) {
        const Token& t = doc.tokens.list[i];
        if (t.closing) continue;
        const std::string_view a = token_text(text, t);
        if (t.tag == Tag::map && doc.map_count < kMaxMaps) {
            // The name is cut to 23 characters, and a map with no name gets an empty one.
            doc.maps[doc.map_count] = cut(attribute(a, "name").value_or(""), 23);
            current = doc.map_count++;
        } else if (t.tag == Tag::area && current >= 0 && doc.area_count < kMaxAreas &&
                   doc.link_count < kMaxLinks) {
            // An area is kept only inside a map and while both areas and links have room. An area
            // without href takes neither slot.
            const auto href = attribute(a, "href");
            if (!href) continue;
            Area& area = doc.areas[doc.area_count++];
            // The slot may still hold an area from the page loaded before, because load_page
            // resets only the count.
            area = Area{};
            area.map = static_cast<int8_t>(current);
            const std::string_view shape = attribute(a, "shape").value_or("");
            // Only the first letter of shape decides: 'c' gives 1, 'p' gives 2, and anything else,
            // or no shape, gives 0.
            const char s = shape.empty() ? 'r' : text::lower_1251(shape[0]);
            area.shape = s == 'c' ? 1 : s == 'p' ? 2 : 0;
            const std::string_view coords = attribute(a, "coords").value_or("");
            // Any non-digit separates numbers, so '10, 20,30 40' gives four coordinates. A minus
            // sign is skipped, so -5 is read as 5. At most 12 numbers are kept, each capped at
            // 1000000.
            for (size_t k = 0; k < coords.size() && area.coord_count < 12;) {
                if (coords[k] < '0' || coords[k] > '9') {
                    ++k;
                    continue;
                }
                int32_t n = 0;
                while (k < coords.size() && coords[k] >= '0' && coords[k] <= '9')
                    n = std::min(n * 10 + (coords[k++] - '0'), 1000000);
                area.coords[area.coord_count++] = n;
            }
            Link& link = doc.links[doc.link_count];
            link.address = cut(*href, 159);
            const std::string_view alt = attribute(a, "alt").value_or("");
            // The status line shows the alt text followed by the resolved address in parentheses,
            // cut to 79 characters. Without alt it is empty.
            link.status = alt.empty() ? std::string()
                                      : cut(std::string(alt) + "  (" +
                                                std::string(resolve(doc.address, link.address).view()) + ")",
                                            79);
            const std::string_view target = attribute(a, "target").value_or("");
            // Both _blank and _new open a new window; the comparison ignores case.
            link.new_window = text::iequals_1251(target, "_blank") || text::iequals_1251(target, "_new");
            area.link = static_cast<int16_t>(doc.link_count++);
        }
    }
}

// The first "url(...)" in a rule for `body` in the page's style blocks.
std::string_view body_rule_url(const Document& doc) {
    // Only a style token followed directly by a text token is read, and that text is taken as the
    // CSS.
    for (int i = 0; i + 1 < doc.tokens.count; ++i) {
        const Token& t = doc.tokens.list[i];
        if (t.tag != Tag::style || t.closing || doc.tokens.list[i + 1].tag != Tag::text) continue;
        const std::string_view css = token_text(doc.text, doc.tokens.list[i + 1]);
        // Each rule's selectors run from just after the previous '}' up to its '{', and its block
        // runs up to the next '}'. A block without a '}' runs to the end of the CSS.
        for (size_t open = css.find('{'), from = 0; open != std::string_view::npos;
             open = css.find('{', from)) {
            const size_t close = std::min(css.find('}', open), css.size());
            const std::string_view selectors = css.substr(from, open - from);
            bool body = false;
            // 'body' counts only as a whole word: 'tbody' and 'bodyx' do not match, but 'html
            // body' and 'body, p' do.
            for (size_t k = 0; k + 4 <= selectors.size() && !body; ++k)
                body = text::iequals_1251(selectors.substr(k, 4), "body") &&
                       (k == 0 || !std::isalnum(static_cast<unsigned char>(selectors[k - 1]))) &&
                       (k + 4 == selectors.size() ||
                        !std::isalnum(static_cast<unsigned char>(selectors[k + 4])));
            const std::string_view url =
                body ? style_url(css.substr(open, close - open)) : std::string_view();
            // The first body rule that has a url wins; body rules without one are passed over.
            if (!url.empty()) return url;
            // An unclosed last block ends the scan of this style text.
            if (close >= css.size()) break;
            from = close + 1;
        }
    }
    return {};
}

// Title and metas: the status text, the cursor, the scroll bar's colours and the refresh.
void read_document_information(Document& doc) {
    const std::string_view text = doc.text;
    // Only the first title is read. Later title tokens fall through to the meta check and are
    // skipped.
    bool titled = false;
    for (int i = 0; i < doc.tokens.count; ++i) {
        const Token& t = doc.tokens.list[i];
        if (t.closing) continue;
        if (t.tag == Tag::title && !titled) {
            titled = true;
            if (i + 1 < doc.tokens.count && doc.tokens.list[i + 1].tag == Tag::text) {
                // The title is decoded from the text token right after it into at most 79 bytes. A
                // title with no text token after it leaves the title empty.
                char buf[79];
                doc.title.assign(buf,
                                 decode(token_text(text, doc.tokens.list[i + 1]), true, buf, sizeof buf));
            }
            continue;
        }
        if (t.tag != Tag::meta) continue;
        const std::string_view a = token_text(text, t);
        const std::string_view name = attribute(a, "name").value_or("");
        const std::string_view content = attribute(a, "content").value_or("");
        const std::string_view equiv = attribute(a, "http-equiv").value_or("");
        // A meta that has one of these three names is read only for that name, and its http-equiv
        // is then not looked at.
        if (text::iequals_1251(name, "dgc-status")) {
            doc.status = cut(content, 299);
            const std::string_view scroll = attribute(a, "scroll").value_or("");
            // The status scrolls only when the scroll attribute starts with '1'.
            doc.status_scroll = !scroll.empty() && scroll[0] == '1';
        } else if (text::iequals_1251(name, "dgc-cursor")) {
            // The cursor address is resolved against the page address.
            doc.cursor = std::string(resolve(doc.address, content).view());
        } else if (text::iequals_1251(name, "dgc-scrollbar")) {
            read_scroll_bar_colours(content, doc.scroll_bar);
        } else if (!equiv.empty() && (equiv[0] == 'R' || equiv[0] == 'r')) {
            // Any http-equiv starting with R or r is read as a refresh. The first digits are the
            // delay and the text after the first '=' is the target, so '10; url=next.htm' gives 10
            // seconds and 'next.htm'.
            int seconds = 0;
            size_t k = 0;
            while (k < content.size() && (content[k] < '0' || content[k] > '9') && content[k] != '=') ++k;
            // The value is capped at 1000 while digits are read, so a long number cannot overflow
            // before the clamp below.
            for (; k < content.size() && content[k] >= '0' && content[k] <= '9'; ++k)
                seconds = std::min(seconds * 10 + (content[k] - '0'), 1000);
            const size_t eq = content.find('=');
            std::string_view to = eq == std::string_view::npos ? std::string_view() : content.substr(eq + 1);
            // Spaces and both kinds of quote are stripped from both ends of the target.
            while (!to.empty() && (to.front() == ' ' || to.front() == '"' || to.front() == '\''))
                to.remove_prefix(1);
            while (!to.empty() && (to.back() == ' ' || to.back() == '"' || to.back() == '\''))
                to.remove_suffix(1);
            // The delay is held to 5..600 seconds, so '0' gives 5 and '1000' gives 600.
            doc.refresh_delay = std::clamp(seconds, 5, 600);
            doc.refresh_address = std::string(resolve(doc.address, to).view());
        }
    }
}

// The pictures' bytes, a picture met again at the same address counted once (by a hash of it).
int64_t picture_bytes(const Document& doc) {
    // The table has twice as many slots as there can be items. Even if every item is a picture,
    // slots stay free and each probe loop ends.
    std::array<uint32_t, 2 * kMaxItems> seen{}; // open addressing; 0 is empty
    int64_t total = 0;
    for (int i = 0; i < doc.item_count; ++i) {
        const Item& it = doc.items[i];
        if (it.type != ItemType::picture) continue;
        // A hash of 0 is made 1, because 0 marks an empty slot.
        const uint32_t hash = std::max(1u, fnv1a(doc.pool.view(it.address)));
        size_t slot = hash % seen.size();
        while (seen[slot] != 0 && seen[slot] != hash) slot = (slot + 1) % seen.size();
        // A hash already in the table means the picture was seen; pictures whose addresses hash
        // alike are counted once.
        if (seen[slot] == hash) continue;
        seen[slot] = hash;
        total += it.bytes;
    }
    return total;
}

// Each `table` token's matching `</table>` (or the end of the tokens).
void match_tables(Document& doc) {
    // Stack of the indexes of table tokens still open. Only entries pushed earlier are read back,
    // so the rest need no initial value.
    std::array<int32_t, kMaxTokens> open;
    int depth = 0;
    for (int i = 0; i < doc.tokens.count; ++i) {
        const Token& t = doc.tokens.list[i];
        // Every token first gets the end of the token list. Only an opening table token that meets
        // its closing one gets a smaller index.
        doc.table_end[i] = doc.tokens.count;
        if (t.tag != Tag::table) continue;
        // A closing table with nothing open is ignored. Tables still open at the end keep
        // tokens.count as their end.
        if (!t.closing)
            open[depth++] = i;
        else if (depth > 0)
            doc.table_end[open[--depth]] = i;
    }
}

// Places the cells of table `index` in a grid: rows, spans cut at the edges, at most kMaxCells.
void collect_grid(const Document& doc, int index, TableGrid& g) {
    // The grid is filled from scratch for each table. `used` marks the slots taken by cells and by
    // rowspans coming down from rows above.
    g.cell_count = g.rows = g.columns = 0;
    std::array<std::array<bool, kMaxColumns>, kMaxRows> used{};
    const int end = doc.table_end[index];
    int row = -1, column = 0;
    TableCell* open = nullptr;
    for (int i = index + 1; i < end; ++i) {
        const Token& t = doc.tokens.list[i];
        // A nested table is skipped whole by jumping to its end, so its rows and cells do not join
        // this grid.
        if (t.tag == Tag::table && !t.closing) {
            i = doc.table_end[i];
            continue;
        }
        const bool cell = t.tag == Tag::td || t.tag == Tag::th;
        if (t.tag != Tag::tr && !cell) continue;
        // Any row or cell token, opening or closing, ends the cell that was open; that cell's
        // content is the tokens between.
        if (open) open->end = i;
        open = nullptr;
        if (t.closing) continue;
        // A new row starts at each tr, and also at a cell met before any tr, which then gets row
        // 0.
        if (t.tag == Tag::tr || row < 0) {
            // Rows past kMaxRows end the grid, and the rest of the table is left out.
            if (row + 1 >= kMaxRows) break;
            g.row_token[++row] = i;
            column = 0;
            if (t.tag == Tag::tr) continue;
        }
        while (column < kMaxColumns && used[row][column]) ++column;
        // After skipping slots taken by rowspans from above, a cell with no free column or no free
        // cell slot is dropped, and its content belongs to no cell.
        if (column >= kMaxColumns || g.cell_count >= kMaxCells) continue;
        const std::string_view a = token_text(doc.text, t);
        TableCell& c = g.cells[g.cell_count++];
        c = TableCell{};
        c.token = i;
        c.begin = i + 1;
        // The cell runs to the table's end until the next row or cell token closes it.
        c.end = end;
        c.row = static_cast<int16_t>(row);
        c.column = static_cast<int16_t>(column);
        // colspan is held between 1 and the columns left before kMaxColumns, so a span never runs
        // past the grid's edge.
        c.colspan = static_cast<int16_t>(std::clamp(attribute_int(a, "colspan", 1), 1, kMaxColumns - column));
        const int rowspan = attribute_int(a, "rowspan", 1);
        // A rowspan of 0 reaches the last possible row; any other value is held between 1 and the
        // rows left. Both are cut to the rows actually found once the grid is done.
        c.rowspan =
            static_cast<int16_t>(rowspan == 0 ? kMaxRows - row : std::clamp(rowspan, 1, kMaxRows - row));
        for (int r = row; r < row + c.rowspan; ++r)
            for (int k = column; k < column + c.colspan; ++k) used[r][k] = true;
        column += c.colspan;
        g.columns = std::max(g.columns, column);
        open = &c;
    }
    g.rows = row + 1;
    // For example, a rowspan of 5 on row 1 of a 3-row table becomes 2.
    for (int k = 0; k < g.cell_count; ++k) {
        TableCell& c = g.cells[k];
        c.rowspan = static_cast<int16_t>(std::min<int>(c.rowspan, g.rows - c.row));
    }
}

// Table attributes with their defaults (padding 1, spacing 2, border 0), each held to 0..100.
// `edge` is the space from a cell's side to its content: the padding plus one pixel when there is
// a border.
struct TableAttrs {
    int padding, spacing, border, edge;
    explicit TableAttrs(std::string_view a)
        : padding(std::clamp(attribute_int(a, "cellpadding", 1), 0, 100)),
          spacing(std::clamp(attribute_int(a, "cellspacing", 2), 0, 100)),
          border(std::clamp(attribute_int(a, "border", 0), 0, 100)), edge(padding + (border > 0 ? 1 : 0)) {}
    // Spacing before, between and after the columns, plus the two outer borders. Three columns
    // with spacing 2 and border 1 take 2 * 4 + 2 = 10 pixels.
    int extra(int columns) const { return spacing * (columns + 1) + 2 * border; }
};

// Column minimum and preferred widths from the measured cells; spanning cells spread what they need
// beyond their columns evenly (the remainder to the first).
void column_needs(const TableGrid& g, std::array<int32_t, kMaxColumns>& min,
                  std::array<int32_t, kMaxColumns>& pref) {
    min.fill(0);
    pref.fill(0);
    // Single-column cells set their columns' needs first, so the spread below adds only what
    // spanning cells need beyond that.
    for (int k = 0; k < g.cell_count; ++k) {
        const TableCell& c = g.cells[k];
        if (c.colspan != 1) continue;
        min[c.column] = std::max(min[c.column], c.min);
        pref[c.column] = std::max(pref[c.column], c.pref);
    }
    for (int k = 0; k < g.cell_count; ++k) {
        const TableCell& c = g.cells[k];
        if (c.colspan == 1) continue;
        // Adds to the spanned columns only when their sum falls short. Columns of 50 and 30 under
        // a span needing 125 are short by 45, so each gets 22 and the first gets the odd 1, giving
        // 73 and 52.
        auto spread = [&](std::array<int32_t, kMaxColumns>& w, int need) {
            int have = 0;
            for (int j = c.column; j < c.column + c.colspan; ++j) have += w[j];
            if (need <= have) return;
            const int extra = need - have;
            for (int j = c.column; j < c.column + c.colspan; ++j) w[j] += extra / c.colspan;
            w[c.column] += extra % c.colspan;
        };
        spread(min, c.min);
        // A span's preferred need is taken as at least its minimum.
        spread(pref, std::max(c.pref, c.min));
    }
    // A column's preferred width is raised to its minimum when it is below it.
    for (int j = 0; j < kMaxColumns; ++j) pref[j] = std::max(pref[j], min[j]);
}

// One box of flowing content: a pen over the lines of a column `width` pixels wide. In measuring
// mode nothing is emitted and only the widest line counts.
class Flow {
  public:
    // The outermost flow: it emits items and starts outside any table nesting, form and scroll
    // box.
    Flow(Document& doc, const Fonts& fonts, const Pictures& pictures, const Visited* visited,
         StyleStack& style)
        : doc_(doc), fonts_(fonts), pictures_(pictures), visited_(visited), st_(style), emit_(true),
          depth_(0) {}
    // A flow for a box inside this one (a table cell, a scroll box, a measurement): it continues the
    // open form and belongs to the same scroll box.
    Flow(const Flow& outer, StyleStack& style, bool emit, int depth)
        : doc_(outer.doc_), fonts_(outer.fonts_), pictures_(outer.pictures_), visited_(outer.visited_),
          st_(style), emit_(emit), depth_(depth), form_(outer.form_), box_(outer.box_) {}

    // Lays out tokens [begin, end) at (x, y) in `width` pixels; returns the height used.
    int run(int begin, int end, int x, int y, int width);
    // The widest extent any line or item reached, measured from the flow's left edge; cell
    // measurements read it.
    int right() const { return right_; }

  private:
    // The style in force. Tags push a copy onto the stack and then change it in place.
    Style& cur() { return st_.current; }
    int add_item(const Item& item);
    void open_line();
    void end_line(LineEnd kind, bool br);
    void block_start(Tag tag, int space_before);
    void block_end(Tag tag, int space_after);
    void text(const Token& t, std::string_view raw, bool after_pre);
    void pre_text(std::string_view decoded, int source);
    void word(const char* s, int length, int source, Span span_base, int offset);
    void place(Item item, int ascent);
    void tag(int& i, int end);
    void picture(const Token& t, std::string_view a);
    void control(const Token& t, std::string_view a, int& i, int end);
    int table(int index);
    void measure_table(int index, TableGrid& grid);
    bool scroll_box(int& i, int end);

    Document& doc_;
    const Fonts& fonts_;
    const Pictures& pictures_;
    const Visited* visited_;
    StyleStack& st_;
    // False for measuring flows: add_item then records nothing, and each line only moves y by one
    // pixel.
    bool emit_;
    // Table nesting level. It picks the document's grid for this level and limits how deeply
    // tables are laid out.
    int depth_;
    // Geometry of the current line. x0_ and width_ give the column, left_ where the line starts
    // after the indent, pen_ where the next item goes, and y_ the line's top. line_first_ is the
    // line's first item, gap_ a space waiting to go before the next item, and right_ the widest
    // extent so far.
    int x0_ = 0, width_ = 0, y_ = 0, pen_ = 0, left_ = 0, line_first_ = 0, gap_ = 0, right_ = 0;
    bool line_empty_ = true;
    int run_item_ = -1; // the text run being extended
    // The form that new controls join, -1 before any. Child flows start with it and hand back what
    // they end with.
    int form_ = -1;
    int box_ = -1; // the scroll box this flow fills
    // The next number and the ordered flag of each list level, indexed by the style's list level.
    std::array<int16_t, kListLevels> list_counter_{};
    std::array<bool, kListLevels> list_ordered_{};
};

// Returns the new item's index, or -1 when measuring or when the item list is full, so an index
// kept from it must be checked.
int Flow::add_item(const Item& item) {
    if (!emit_ || doc_.item_count >= kMaxItems) return -1;
    Item& it = doc_.items[doc_.item_count];
    it = item;
    // Tags the item with the line being built and the scroll box this flow fills.
    it.line = doc_.line_count;
    it.scroll_box = static_cast<int16_t>(box_);
    return doc_.item_count++;
}

void Flow::open_line() {
    // The line starts at the indent, held below the width so that at least one pixel is left. An
    // indent of 40 in a 30-pixel column gives 29.
    left_ = pen_ = x0_ + std::min(cur().indent, std::max(0, width_ - 1));
    line_empty_ = true;
    gap_ = 0;
    run_item_ = -1;
    // Items added from here on belong to the new line and are aligned when it ends.
    line_first_ = doc_.item_count;
}

// Ends the current line: items are lowered so that their baselines meet and the line is moved
// right by the alignment.
void Flow::end_line(LineEnd kind, bool br) {
    // A run is not continued across lines.
    run_item_ = -1;
    // An empty line moves y only for a br, by the font's height plus 2, so a br on a blank line
    // still leaves space.
    if (line_empty_) {
        if (br) y_ += fonts_.height(cur().font) + 2;
        open_line();
        return;
    }
    if (emit_) {
        int ascent = 0, descent = 0;
        // Ascent and descent per item. Text uses its font's metrics. Pictures with valign 1 or 2
        // (absmiddle, middle or center) sit 4 pixels above centred. valign 4 or 5 (top, texttop)
        // count as 0. Other pictures and boxes sit on the baseline, and controls reach 3 pixels
        // below it.
        auto metrics = [&](const Item& it, int& a, int& d) {
            if (it.type == ItemType::text) {
                d = fonts_.descent(it.font);
                a = fonts_.height(it.font) - d;
            } else if (it.type == ItemType::picture && (it.valign == 1 || it.valign == 2)) {
                a = it.height / 2 + 4;
                d = it.height - a;
            } else if (it.type == ItemType::picture && (it.valign == 4 || it.valign == 5)) {
                a = 0;
                d = 0;
            } else {
                d = it.type == ItemType::control ? 3 : 0;
                a = it.height - d;
            }
        };
        for (int k = line_first_; k < doc_.item_count; ++k) {
            int a = 0, d = 0;
            metrics(doc_.items[k], a, d);
            ascent = std::max(ascent, a);
            descent = std::max(descent, d);
        }
        // Top-aligned pictures hang down from the line's top, so the ascent grows until their
        // height fits above the descent. A 40-pixel picture on a line with descent 4 needs an
        // ascent of 36.
        for (int k = line_first_; k < doc_.item_count; ++k) {
            const Item& it = doc_.items[k];
            ascent =
                std::max(ascent, it.type == ItemType::picture && it.valign >= 4 ? it.height - descent : 0);
        }
        // Space left on the line: align 1 moves the line by half of it and align 2 by all of it. A
        // line ending at 300 in a 400-pixel column starting at 0 moves 50 when centred.
        const int free = x0_ + width_ - pen_;
        const int shift = cur().align == 1 ? free / 2 : cur().align == 2 ? free : 0;
        for (int k = line_first_; k < doc_.item_count; ++k) {
            Item& it = doc_.items[k];
            int a = 0, d = 0;
            metrics(it, a, d);
            // Baselines meet at y_ + ascent. Top-aligned pictures sit at the line's top instead,
            // and text also keeps its sub or sup shift.
            it.y = it.type == ItemType::picture && it.valign >= 4 ? y_ : y_ + ascent - a;
            if (it.type == ItemType::text) it.y += it.shift;
            // A line wider than the column gets no negative shift.
            it.x += std::max(0, shift);
        }
        y_ += ascent + descent;
        // Line kinds are kept only for the first kMaxLineKinds lines. The count goes on, so items
        // keep their line numbers.
        if (doc_.line_count < kMaxLineKinds) doc_.line_ends[doc_.line_count] = kind;
        ++doc_.line_count;
    } else {
        // Measuring needs only widths; one pixel a line keeps y moving.
        y_ += 1;
    }
    open_line();
}

// Places an item at the pen, wrapping first when it would overflow a line that already holds
// something. An item wider than an empty line stays there and overflows.
void Flow::place(Item item, int) {
    if (!line_empty_ && pen_ + gap_ + item.width > x0_ + width_) end_line(LineEnd::wrapped, false);
    pen_ += line_empty_ ? 0 : gap_;
    gap_ = 0;
    item.x = pen_;
    item.y = y_;
    item.line = doc_.line_count;
    add_item(item);
    pen_ += item.width;
    right_ = std::max(right_, pen_ - x0_);
    line_empty_ = false;
    // The next word starts a new run, because a run does not span a non-text item.
    run_item_ = -1;
}

// One word (no spaces) at s[0..length), at `offset` in the span its token's text went to.
void Flow::word(const char* s, int length, int source, Span span, int offset) {
    // The word's width is the sum of the font's advances for its bytes.
    const auto& adv = fonts_.advance(cur().font);
    int w = 0;
    for (int k = 0; k < length; ++k) w += adv[static_cast<uint8_t>(s[k])];
    const int line_right = x0_ + width_;
    // Wraps before the word when it does not fit after what the line already holds.
    if (!line_empty_ && pen_ + gap_ + w > line_right) end_line(LineEnd::wrapped, false);
    // Adds `count` characters starting at `from`. On a line that already holds this token's run,
    // the run item grows to cover them, spaces between included, since the token's text is
    // contiguous in the pool. Otherwise a new text item starts. When measuring, no item is made
    // and only pen_ and right_ move.
    auto piece = [&](int from, int count, int piece_width) {
        const bool extend = run_item_ >= 0 && !line_empty_;
        if (!line_empty_) pen_ += gap_;
        gap_ = 0;
        if (extend) {
            Item& it = doc_.items[run_item_];
            it.width = pen_ + piece_width - it.x;
            it.text.length = span.start + offset + from + count - it.text.start;
        } else if (emit_) {
            Item it;
            it.type = ItemType::text;
            it.font = cur().font;
            it.underline = cur().underline;
            it.shift = cur().shift;
            it.colour = cur().colour;
            it.link = cur().link;
            it.source = source;
            it.x = pen_;
            it.y = y_;
            it.width = piece_width;
            it.height = fonts_.height(cur().font);
            it.text = {span.start + offset + from, count};
            run_item_ = add_item(it);
        }
        pen_ += piece_width;
        right_ = std::max(right_, pen_ - x0_);
        line_empty_ = false;
    };
    // A word is broken only when it is wider than an empty line. After a wrap above the line is
    // empty, so this is the case of a word too wide for any line.
    if (w <= line_right - left_ || !line_empty_) {
        piece(0, length, w);
        return;
    }
    // Wider than the whole line: broken between characters.
    int from = 0;
    while (from < length) {
        int count = 0, pw = 0;
        while (from + count < length) {
            const int cw = adv[static_cast<uint8_t>(s[from + count])];
            // The first character of a piece is taken whatever its width, so each pass takes at
            // least one and the loop ends even in a one-pixel column.
            if (count > 0 && pen_ + pw + cw > line_right) break;
            pw += cw;
            ++count;
        }
        piece(from, count, pw);
        from += count;
        // The lines between the pieces end as in_word breaks.
        if (from < length) end_line(LineEnd::in_word, false);
    }
}

void Flow::text(const Token& t, std::string_view raw, bool after_pre) {
    run_item_ = -1; // a run holds one token's text in one style
    Span span;
    const char* base;
    // Emitting flows keep the decoded text in the document's pool, where items point into it.
    // Measuring flows decode into the scratch buffer, which each token reuses.
    if (emit_) {
        span = doc_.pool.add(raw, !cur().pre);
        base = doc_.pool.bytes.data() + span.start;
    } else {
        span.length = static_cast<int32_t>(decode(raw, !cur().pre, doc_.scratch.data(), doc_.scratch.size()));
        base = doc_.scratch.data();
    }
    if (cur().pre) {
        int skip = 0;
        // The line break right after <pre> is dropped: one byte for CR or LF, two for CRLF.
        if (after_pre && span.length > 0 && (base[0] == '\r' || base[0] == '\n')) skip = 1;
        if (skip && span.length > 1 && base[0] == '\r' && base[1] == '\n') skip = 2;
        pre_text({base + skip, static_cast<size_t>(span.length - skip)}, t.offset);
        return;
    }
    const int space = fonts_.advance(cur().font)[' '];
    for (int k = 0; k < span.length;) {
        if (base[k] == ' ') {
            // A space only sets the pending gap, and only after something is on the line. Leading
            // spaces are dropped, and a run of spaces counts as one.
            if (!line_empty_) gap_ = space;
            ++k;
            continue;
        }
        int e = k;
        while (e < span.length && base[e] != ' ') ++e;
        // The offset k lets the word's items point into the token's span.
        word(base + k, e - k, t.offset, span, k);
        k = e;
    }
}

// Preformatted text: lines at LF, tabs to the next multiple of 8 characters, at most 590
// characters a run.
void Flow::pre_text(std::string_view s, int source) {
    // Each pass takes one line up to an LF. With k <= size, text ending in LF stops after its last
    // line.
    size_t k = 0;
    while (k <= s.size()) {
        const size_t lf = std::min(s.find('\n', k), s.size());
        char line[590];
        size_t n = 0;
        // CR is dropped, and a tab pads with spaces to the next multiple of 8, so 'ab', a tab and
        // 'c' becomes 'ab', six spaces and 'c'. The 590-byte buffer cuts longer lines.
        for (size_t j = k; j < lf && n < sizeof line; ++j) {
            if (s[j] == '\r') continue;
            if (s[j] == '\t') {
                do line[n++] = ' ';
                while (n % 8 != 0 && n < sizeof line);
            } else {
                line[n++] = s[j];
            }
        }
        if (n > 0) {
            // The expanded line goes into the pool, so the item's text matches what was measured.
            const Span piece = emit_ ? doc_.pool.add_raw({line, n}) : Span{0, static_cast<int32_t>(n)};
            const int w = text_width(fonts_, cur().font, {line, n});
            Item it;
            it.type = ItemType::text;
            it.font = cur().font;
            it.underline = cur().underline;
            it.colour = cur().colour;
            it.link = cur().link;
            it.source = source;
            it.width = w;
            it.height = fonts_.height(cur().font);
            it.text = piece;
            // Placed whole, so a preformatted line can wrap only before it, not inside it.
            place(it, 0);
        }
        if (lf >= s.size()) break;
        // Each LF ends the line as a br, so blank lines keep their height.
        end_line(LineEnd::brk, true);
        k = lf + 1;
    }
}

void Flow::block_start(Tag tag, int space_before) {
    // The line before the block ends in the outer style, so it keeps the outer alignment; then the
    // block's space and style start.
    end_line(LineEnd::brk, false);
    y_ += space_before;
    st_.push(tag);
}

void Flow::block_end(Tag tag, int space_after) {
    // The block's last line ends before the pop, so it is aligned with the block's own alignment.
    end_line(LineEnd::brk, false);
    st_.pop(tag);
    y_ += space_after;
    // The new line takes the outer indent again.
    open_line();
}

void Flow::picture(const Token& t, std::string_view a) {
    const std::string_view src = attribute(a, "src").value_or("");
    const Address address = resolve(doc_.address, src);
    const PictureInfo info = pictures_.info(address.view());
    // With neither attribute, the picture's own size is used, or 80 by 60 when it is unknown. With
    // one attribute, the other side is scaled by the picture's ratio, so height=30 on a 100 by 50
    // picture gives width 60.
    int w = std::clamp(attribute_int(a, "width", -1), -1, 4096),
        h = std::clamp(attribute_int(a, "height", -1), -1, 4096);
    if (w < 0 && h < 0) {
        w = info.width > 0 ? info.width : 80;
        h = info.height > 0 ? info.height : 60;
    } else if (w < 0) {
        w = info.height > 0 ? static_cast<int>(int64_t{h} * info.width / info.height) : 80;
    } else if (h < 0) {
        h = info.width > 0 ? static_cast<int>(int64_t{w} * info.height / info.width) : 60;
    }
    Item it;
    it.type = ItemType::picture;
    it.width = std::min(w, 4096);
    it.height = std::min(h, 4096);
    it.link = cur().link;
    it.source = t.offset;
    const std::string_view align = attribute(a, "align").value_or("");
    it.valign = text::iequals_1251(align, "absmiddle")                                       ? 1
                : text::iequals_1251(align, "middle") || text::iequals_1251(align, "center") ? 2
                : text::iequals_1251(align, "absbottom")                                     ? 3
                : text::iequals_1251(align, "top")                                           ? 4
                : text::iequals_1251(align, "texttop")                                       ? 5
                                                                                             : 0;
    const int64_t area = int64_t{it.width} * it.height;
    // Bytes are the known size, or else an estimate of a third of a byte a pixel, with 600 for
    // areas under 1800. A 90 by 60 picture is 5400 pixels, estimated at 1800 bytes.
    it.bytes = info.bytes >= 0 ? info.bytes : area < 1800 ? 600 : static_cast<int32_t>(area / 3);
    // A src with an r parameter keeps its bytes even when the picture was ready at load.
    const bool reload =
        src.find("?r=") != std::string_view::npos || src.find("&r=") != std::string_view::npos;
    if (info.ready_at_load && !reload) it.bytes = 0;
    if (emit_) {
        it.address = doc_.pool.add_raw(address.view());
        char alt[63];
        // The alt text is decoded into at most 63 bytes and kept in the pool after the address.
        it.text = doc_.pool.add_raw({alt, decode(attribute(a, "alt").value_or(""), false, alt, sizeof alt)});
        std::string_view map = attribute(a, "usemap").value_or("");
        if (!map.empty() && map[0] == '#') map.remove_prefix(1);
        // usemap names a map with or without '#', compared case-insensitively; when several maps
        // share the name, the last one wins.
        for (int m = 0; m < doc_.map_count && !map.empty(); ++m)
            if (text::iequals_1251(doc_.maps[m], map)) it.map = static_cast<int8_t>(m);
    }
    place(it, 0);
}

void Flow::control(const Token& t, std::string_view a, int& i, int end) {
    // Read before anything is added. When the control list is full, an emitting flow adds no item
    // and no control, and a select reads no options.
    const bool counted = doc_.control_count < kMaxControls;
    Control c;
    c.name = cut(attribute(a, "name").value_or(""), 23);
    c.form = static_cast<int8_t>(form_);
    Item it;
    it.type = ItemType::control;
    it.source = t.offset;
    if (t.tag == Tag::input) {
        const std::string_view type = attribute(a, "type").value_or("");
        // The first letter of type picks the kind; no type, or an unknown letter, gives a text
        // field.
        const char k = type.empty() ? 't' : text::lower_1251(type[0]);
        c.kind = k == 'c'   ? ControlKind::checkbox
                 : k == 'r' ? ControlKind::radio
                 : k == 's' ? ControlKind::submit
                 : k == 'h' ? ControlKind::hidden
                 : k == 'p' ? ControlKind::password
                            : ControlKind::text;
        const auto value = attribute(a, "value");
        c.value = cut(value.value_or(""), 255);
        // When value is absent, a submit button shows a fixed label and a checkbox or radio sends
        // 'on'.
        if (!value && c.kind == ControlKind::submit) c.value = "Отправить";
        if (!value && (c.kind == ControlKind::checkbox || c.kind == ControlKind::radio)) c.value = "on";
        // size is held to 1..200 characters. Fields are 6 pixels a character plus 8, so the
        // default of 20 gives 128.
        c.size = static_cast<int16_t>(std::clamp(attribute_int(a, "size", 20), 1, 200));
        c.checked = attribute(a, "checked").has_value();
        switch (c.kind) {
            case ControlKind::checkbox:
            case ControlKind::radio:
                it.width = it.height = 13;
                break;
            case ControlKind::submit:
                // A submit button is as wide as its label in font 0, plus 16.
                it.width = text_width(fonts_, 0, c.value) + 16;
                it.height = 22;
                break;
            default:
                it.width = c.size * 6 + 8;
                it.height = 20;
        }
    } else if (t.tag == Tag::textarea) {
        c.kind = ControlKind::textarea;
        c.size = static_cast<int16_t>(std::clamp(attribute_int(a, "cols", 40), 1, 200));
        c.rows = static_cast<int16_t>(std::clamp(attribute_int(a, "rows", 4), 1, 100));
        // The text token after a textarea is its value. It is consumed here so run() does not lay
        // it out as text, and at most 2047 decoded bytes are kept.
        if (i + 1 < end && doc_.tokens.list[i + 1].tag == Tag::text) {
            char value[2047];
            c.value.assign(value,
                           decode(token_text(doc_.text, doc_.tokens.list[++i]), false, value, sizeof value));
        }
        it.width = c.size * 6 + 8;
        // A textarea is 15 pixels a row plus 6, so 4 rows give 66.
        it.height = c.rows * 15 + 6;
    } else { // select and its options, up to </select>
        c.kind = ControlKind::select;
        c.first_option = static_cast<int16_t>(doc_.option_count);
        int widest = 0;
        // Reads every token up to the next select token, which may open or close one. Tokens
        // between that are not opening options are passed over.
        while (i + 1 < end && !(doc_.tokens.list[i + 1].tag == Tag::select)) {
            const Token& o = doc_.tokens.list[++i];
            if (o.tag != Tag::option || o.closing || !counted || doc_.option_count >= kMaxOptions) continue;
            const std::string_view oa = token_text(doc_.text, o);
            char label[63];
            size_t n = 0;
            // An option's label is the decoded text token after it, with trailing spaces removed,
            // and its value defaults to the label.
            if (i + 1 < end && doc_.tokens.list[i + 1].tag == Tag::text)
                n = decode(token_text(doc_.text, doc_.tokens.list[i + 1]), true, label, sizeof label);
            while (n > 0 && label[n - 1] == ' ') --n;
            Option& opt = doc_.options[doc_.option_count];
            opt.label.assign(label, n);
            opt.value = cut(attribute(oa, "value").value_or(opt.label), 63);
            // When several options are marked selected, the last one is kept.
            if (attribute(oa, "selected")) c.selected = c.option_count;
            widest = std::max(widest, text_width(fonts_, 0, opt.label));
            ++doc_.option_count;
            ++c.option_count;
        }
        // Steps past the closing select so tag() does not see it again.
        if (i + 1 < end) ++i; // the closing </select>
        it.width = widest + 26 < 14 ? 40 : widest + 26;
        it.height = 22;
    }
    // A measuring flow places the control for its width but keeps nothing. Options read for the
    // measure are taken off the count, so the emitting pass reuses the same slots.
    if (!emit_) {
        if (c.kind != ControlKind::hidden) place(it, 0);
        if (c.kind == ControlKind::select) doc_.option_count -= c.option_count;
        return;
    }
    if (!counted) return;
    // An emitted control is no wider than the column, but at least 1 pixel wide.
    it.width = std::min(it.width, std::max(1, width_));
    it.object = static_cast<int16_t>(doc_.control_count);
    if (c.kind != ControlKind::hidden) {
        place(it, 0);
        // The control remembers its item, so table() can renumber it when boxes are moved in
        // front.
        c.item = doc_.item_count - 1;
    }
    doc_.controls[doc_.control_count++] = std::move(c);
}

void Flow::tag(int& i, int end) {
    const Token& t = doc_.tokens.list[i];
    const std::string_view a = token_text(doc_.text, t);
    Style& s = cur();
    const bool open = !t.closing;
    // Moves i to the matching closing tag so the content is not laid out. Without one, it stops at
    // the last token before end.
    auto skip_to = [&](Tag closing) {
        while (i + 1 < end && !(doc_.tokens.list[i + 1].tag == closing && doc_.tokens.list[i + 1].closing))
            ++i;
        if (i + 1 < end) ++i;
    };
    switch (t.tag) {
        case Tag::b:
        case Tag::strong:
            if (!open) return st_.pop(t.tag);
            // push saves the style before the change so that pop restores it. Font 0 becomes 1 and
            // font 6 becomes 9; other fonts stay.
            st_.push(t.tag);
            s.font = s.font == 0 ? 1 : s.font == 6 ? 9 : s.font;
            return;
        case Tag::i:
        case Tag::em:
            if (!open) return st_.pop(t.tag);
            // As for b: font 0 becomes 6 and font 1 becomes 9.
            st_.push(t.tag);
            s.font = s.font == 0 ? 6 : s.font == 1 ? 9 : s.font;
            return;
        case Tag::small:
        case Tag::big:
        case Tag::tt:
        case Tag::sub:
        case Tag::sup:
        case Tag::u:
            if (!open) return st_.pop(t.tag);
            st_.push(t.tag);
            // small, big, tt, sub and sup change the font number. sub and sup also move text 3
            // pixels down or 4 up, applied when the line ends.
            if (t.tag == Tag::small && (s.font == 0 || s.font == 6)) s.font = 7;
            if (t.tag == Tag::big && (s.font == 0 || s.font == 1)) s.font = 5;
            if (t.tag == Tag::tt) s.font = 3;
            if (t.tag == Tag::sub || t.tag == Tag::sup) {
                s.font = 7;
                s.shift = t.tag == Tag::sup ? -4 : 3;
            }
            if (t.tag == Tag::u) s.underline = true;
            return;
        case Tag::font: {
            if (!open) return st_.pop(t.tag);
            st_.push(t.tag);
            if (const auto c = attribute(a, "color")) s.colour = parse_colour(*c, s.colour);
            if (const auto size = attribute(a, "size"); size && !size->empty()) {
                // A size starting with + or - gets 3 added to the number read. A result of 6 or
                // more picks font 2, 5 picks font 4 and 4 picks font 5. A smaller size puts a font
                // set by size back to 0.
                int n = attribute_int(a, "size", 3);
                if ((*size)[0] == '+' || (*size)[0] == '-') n += 3;
                if (n >= 6)
                    s.font = 2;
                else if (n == 5)
                    s.font = 4;
                else if (n == 4)
                    s.font = 5;
                else if (s.font == 2 || s.font == 4 || s.font == 5)
                    s.font = 0;
            }
            // A face starting with 'c', in either case, picks font 3.
            if (const auto face = attribute(a, "face");
                face && !face->empty() && text::lower_1251((*face)[0]) == 'c')
                s.font = 3;
            return;
        }
        case Tag::a:
            if (!open) return st_.pop(t.tag);
            st_.push(t.tag);
            // name, or else id, makes an anchor at the next item's index and the current y.
            // Anchors are kept only when emitting.
            if (auto name = attribute(a, "name").value_or(attribute(a, "id").value_or("")); !name.empty()) {
                if (emit_ && doc_.anchor_count < kMaxAnchors)
                    doc_.anchors[doc_.anchor_count++] = {cut(name, 31), doc_.item_count, y_};
            }
            if (const auto href = attribute(a, "href"); href && doc_.link_count < kMaxLinks) {
                // Only an emitting flow makes the link. Measuring still takes the underline and
                // colour, neither of which changes a width here.
                if (emit_) {
                    Link& l = doc_.links[doc_.link_count];
                    l.address = cut(*href, 159);
                    l.status = cut(attribute(a, "status").value_or(""), 79);
                    const std::string_view target = attribute(a, "target").value_or("");
                    l.new_window = text::iequals_1251(target, "_blank") || text::iequals_1251(target, "_new");
                    s.link = static_cast<int16_t>(doc_.link_count++);
                }
                s.underline = true;
                // A visited address, checked after href is resolved, takes vlink_colour; any other
                // takes link_colour.
                s.colour = visited_ && visited_->contains(resolve(doc_.address, *href).view())
                               ? doc_.vlink_colour
                               : doc_.link_colour;
            }
            return;
        case Tag::br:
            // br ends the line with br set, so even an empty line advances.
            if (open) end_line(LineEnd::brk, true);
            return;
        case Tag::p:
        case Tag::h1:
        case Tag::h2:
        case Tag::h3:
        case Tag::h4:
        case Tag::h5:
        case Tag::h6:
        case Tag::pre:
            // Paragraphs, headings and pre get 6 pixels after them and 4 before.
            if (!open) return block_end(t.tag, 6);
            block_start(t.tag, 4);
            // h1 to h3 pick fonts 2, 4 and 5, and h4 to h6 pick font 1. p keeps the font and pre
            // takes font 8.
            s.font = t.tag == Tag::h1    ? 2
                     : t.tag == Tag::h2  ? 4
                     : t.tag == Tag::h3  ? 5
                     : t.tag == Tag::p   ? s.font
                     : t.tag == Tag::pre ? 8
                                         : 1;
            if (t.tag == Tag::pre) s.pre = true;
            break;
        case Tag::div:
            // A div that becomes a scroll box is finished here; any other div is a plain block.
            if (open && scroll_box(i, end)) return;
            [[fallthrough]];
        case Tag::center:
        case Tag::ul:
        case Tag::ol:
        case Tag::blockquote:
            if (!open) return block_end(t.tag, 0);
            block_start(t.tag, 0);
            if (t.tag == Tag::center) s.align = 1;
            // Lists and blockquote indent by 20 pixels a level.
            if (t.tag == Tag::ul || t.tag == Tag::ol || t.tag == Tag::blockquote) s.indent += 20;
            // A list opens a new level, up to kListLevels - 1, with its counter at 1. Deeper lists
            // share the last level.
            if ((t.tag == Tag::ul || t.tag == Tag::ol) && s.list + 1 < kListLevels) {
                ++s.list;
                list_counter_[s.list] = 1;
                list_ordered_[s.list] = t.tag == Tag::ol;
            }
            break;
        case Tag::li:
            if (!open) return;
            // Each li starts a new line, and a marker is drawn only inside a list.
            end_line(LineEnd::brk, false);
            if (s.list >= 0) {
                Item it;
                it.source = t.offset;
                it.colour = s.colour;
                if (list_ordered_[s.list]) {
                    char number[12];
                    // Ordered items show 'n.' from the level's counter, ending 4 pixels left of
                    // the line start but not reaching left of the column.
                    const int n = std::snprintf(number, sizeof number, "%d.", list_counter_[s.list]++);
                    it.type = ItemType::text;
                    it.font = s.font;
                    if (emit_) it.text = doc_.pool.add_raw({number, static_cast<size_t>(n)});
                    it.width = text_width(fonts_, s.font, {number, static_cast<size_t>(n)});
                    it.height = fonts_.height(s.font);
                    it.x = std::max(x0_, left_ - 4 - it.width);
                } else {
                    it.type = ItemType::box;
                    it.width = it.height = 4;
                    // Unordered items get a 4-pixel box 10 pixels left of the line start, centred
                    // on the font's height.
                    it.x = std::max(x0_, left_ - 10);
                    it.y = y_ + fonts_.height(s.font) / 2 - 2;
                }
                const int k = add_item(it);
                if (k >= 0 && it.type == ItemType::box) line_first_ = doc_.item_count; // keeps its own y
            }
            return;
        case Tag::hr: {
            if (!open) return;
            end_line(LineEnd::brk, false);
            const auto w = attribute(a, "width");
            // The rule spans the room right of the indent. width='50%' in 400 pixels gives 200,
            // placed 100 pixels in.
            int width = width_ - (left_ - x0_);
            if (w && !w->empty()) {
                const int n = std::clamp(attribute_int(a, "width", width), 0, width);
                width = w->back() == '%' ? width * std::min(n, 100) / 100 : n;
            }
            Item it;
            it.type = ItemType::rule;
            it.source = t.offset;
            it.x = left_ + (width_ - (left_ - x0_) - width) / 2;
            it.y = y_ + 4;
            it.width = width;
            it.height = 2;
            add_item(it);
            right_ = std::max(right_, it.x + width - x0_);
            // A rule takes 16 pixels of height: 4 above the 2-pixel line and 10 below.
            y_ += 16;
            open_line();
            return;
        }
        case Tag::img:
            if (open) picture(t, a);
            return;
        case Tag::marquee: {
            if (!open) return;
            end_line(LineEnd::brk, false);
            Item it;
            it.type = ItemType::marquee;
            it.source = t.offset;
            it.colour = s.colour;
            it.x = left_;
            it.y = y_;
            it.width = width_ - (left_ - x0_);
            it.height = 17;
            // The marquee's colour comes from font tags inside it and its text from the first text
            // token, up to the next marquee token.
            for (int k = i + 1; k < end && !(doc_.tokens.list[k].tag == Tag::marquee); ++k) {
                const Token& in = doc_.tokens.list[k];
                if (in.tag == Tag::font && !in.closing)
                    it.colour =
                        parse_colour(attribute(token_text(doc_.text, in), "color").value_or(""), it.colour);
                if (in.tag == Tag::text && it.text.length == 0 && emit_)
                    it.text = doc_.pool.add(token_text(doc_.text, in), true);
            }
            add_item(it);
            // Its content is then skipped, so the marquee takes one 17-pixel line with 2 pixels
            // under it.
            skip_to(Tag::marquee);
            y_ += 19;
            open_line();
            return;
        }
        case Tag::form:
            // Any form tag, opening or closing, ends the line.
            end_line(LineEnd::brk, false);
            if (open && emit_ && doc_.form_count < kMaxForms) {
                Form& f = doc_.forms[doc_.form_count];
                f.action = cut(attribute(a, "action").value_or(""), 159);
                const std::string_view method = attribute(a, "method").value_or("");
                f.post = !method.empty() && (method[0] == 'p' || method[0] == 'P');
                // Controls after this join the new form until another form opens.
                form_ = doc_.form_count++;
            }
            return;
        case Tag::input:
        case Tag::textarea:
        case Tag::select:
            if (open) control(t, a, i, end);
            return;
        case Tag::style:
        case Tag::script:
        case Tag::title:
            // The content of style, script and title is skipped, not laid out.
            if (open) skip_to(t.tag);
            return;
        default:
            return;
    }
    // Blocks with an align attribute.
    const std::string_view align = attribute(a, "align").value_or("");
    // Reached only by opening p, heading, pre, div, center, list and blockquote tags. Their align
    // attribute sets the block's alignment, and any other value leaves the one in force.
    if (text::iequals_1251(align, "center"))
        s.align = 1;
    else if (text::iequals_1251(align, "right"))
        s.align = 2;
    else if (text::iequals_1251(align, "left"))
        s.align = 0;
    // The line opened by block_start is opened again so it takes the new indent.
    open_line();
}

// A `div` whose style makes it scroll (overflow auto or scroll, with a height): its content up to
// the matching `</div>` goes into a scroll box of its own. A scroll box inside another is a plain
// block, so that no content is laid out more than twice.
bool Flow::scroll_box(int& i, int end) {
    const std::string_view a = token_text(doc_.text, doc_.tokens.list[i]);
    const std::string_view style = attribute(a, "style").value_or("");
    const std::string_view overflow = style_value(style, "overflow").value_or("");
    // Only overflow auto or scroll, in either case, makes a scroll box.
    if (!text::iequals_1251(overflow, "auto") && !text::iequals_1251(overflow, "scroll")) return false;
    // A div inside a scroll box, or one past kMaxScrollBoxes when emitting, stays a plain block.
    if (box_ >= 0 || (emit_ && doc_.scroll_box_count >= kMaxScrollBoxes)) return false;
    // The height comes from the style in pixels, or else from the height attribute. A per cent
    // style height is taken of 0 and gives 0, so such a div stays a plain block.
    const int height = std::min(style_pixels(style, "height", 0, attribute_int(a, "height", 0)), 4096);
    if (height <= 0) return false;
    const int open = i;
    int close = i + 1;
    // Finds the matching </div> by counting nested divs; without one, the box runs to end.
    for (int depth = 1; close < end; ++close) {
        const Token& t = doc_.tokens.list[close];
        if (t.tag == Tag::div && (t.closing ? --depth : ++depth) == 0) break;
    }
    // The caller's loop goes on after the closing div.
    i = std::min(close, end - 1);
    end_line(LineEnd::brk, false);
    const int avail = std::max(1, width_ - (left_ - x0_));
    // The width comes from the style (a per cent of the room left), or else the attribute, or else
    // the whole room, held to 1..4096.
    const int width =
        std::clamp(style_pixels(style, "width", avail, attribute_int(a, "width", avail)), 1, 4096);
    const int at_x = left_, at_y = y_;
    // The box takes its full height in the flow, whatever its content needs.
    y_ += height;
    right_ = std::max(right_, at_x - x0_ + width);
    // A measuring flow stops here, because the box's width is all it needs.
    if (emit_) {
        const int k = doc_.scroll_box_count++;
        ScrollBox& box = doc_.scroll_boxes[k];
        box = ScrollBox{at_x, at_y, width, height, 0, false};
        Item it;
        it.type = ItemType::scroll_box;
        it.x = at_x;
        it.y = at_y;
        it.width = width;
        it.height = height;
        it.object = static_cast<int16_t>(k);
        it.source = doc_.tokens.list[open].offset;
        add_item(it);
        // What the content adds is taken back when it is laid out again narrower.
        const int items = doc_.item_count, pool = doc_.pool.used, links = doc_.link_count,
                  anchors = doc_.anchor_count, forms = doc_.form_count, controls = doc_.control_count,
                  options = doc_.option_count, lines = doc_.line_count, boxes = doc_.scroll_box_count;
        // The counts before the content, restored if the content must be laid out again. The
        // content's items come last in the list, so cutting the counts removes them.
        const int form = form_;
        auto content = [&](int w) {
            // The content gets a copy of the style whose base is the current depth, so its closing
            // tags cannot pop the outer entries.
            StyleStack cs = st_;
            cs.base = cs.depth;
            Flow f(*this, cs, true, depth_);
            f.box_ = k;
            const int h = f.run(open + 1, close, at_x, at_y, w);
            // A form opened inside the box goes on after it.
            form_ = f.form_;
            return h;
        };
        box.content_height = content(width);
        // Content taller than the box is laid out again 16 pixels narrower, with a bar; a
        // 300-pixel box holding 500 pixels of content in 200 is redone at 284. A box no wider than
        // the bar keeps its first layout.
        if (box.content_height > height && width > kScrollBarWidth) {
            doc_.item_count = items;
            doc_.pool.used = pool;
            doc_.link_count = links;
            doc_.anchor_count = anchors;
            doc_.form_count = forms;
            doc_.control_count = controls;
            doc_.option_count = options;
            doc_.line_count = lines;
            doc_.scroll_box_count = boxes;
            form_ = form;
            box.bar = true;
            box.content_height = content(width - kScrollBarWidth);
        }
    }
    open_line();
    return true;
}

int Flow::run(int begin, int end, int x, int y, int width) {
    x0_ = x;
    // A width below 1 is made 1, so the one-pixel measuring run still has a column.
    width_ = std::max(1, width);
    y_ = y;
    open_line();
    for (int i = begin; i < end; ++i) {
        const Token& t = doc_.tokens.list[i];
        if (t.tag == Tag::text) {
            // Text right after a pre token may drop its leading line break.
            const bool after_pre = i > 0 && doc_.tokens.list[i - 1].tag == Tag::pre;
            text(t, token_text(doc_.text, t), after_pre);
        } else if (t.tag == Tag::table && !t.closing && depth_ < kMaxTableDepth) {
            // Tables above kMaxTableDepth are laid out as blocks. Deeper table tokens reach tag()
            // and are ignored there, so their contents flow as plain content.
            end_line(LineEnd::brk, false);
            y_ += table(i);
            // Jumps to the table's closing token, which the loop's ++i then passes.
            i = doc_.table_end[i];
            open_line();
        } else {
            tag(i, end);
        }
    }
    // The last line is ended so that its height counts in the result.
    end_line(LineEnd::brk, false);
    return y_ - y;
}

// Measures the cells of table `index` into the grid of this nesting level, and the table's
// minimum and preferred widths into the document's cache.
void Flow::measure_table(int index, TableGrid& g) {
    const TableAttrs at(token_text(doc_.text, doc_.tokens.list[index]));
    // Records that this level's grid holds this table. Nested tables measured inside the cells use
    // the next level's grid.
    doc_.grid_table[depth_] = index;
    collect_grid(doc_, index, g);
    for (int k = 0; k < g.cell_count; ++k) {
        TableCell& c = g.cells[k];
        const std::string_view a = token_text(doc_.text, doc_.tokens.list[c.token]);
        StyleStack cs = st_;
        cs.base = cs.depth;
        Flow wide(*this, cs, false, depth_ + 1);
        // Each cell runs twice without emitting. At 20000 pixels it gives its preferred width; at
        // 1 pixel every break that word() and place() allow is taken, giving the widest piece that
        // cannot be split. The style is copied fresh for each run because runs change it.
        wide.run(c.begin, c.end, 0, 0, kMeasureWide);
        cs = st_;
        cs.base = cs.depth;
        Flow narrow(*this, cs, false, depth_ + 1);
        narrow.run(c.begin, c.end, 0, 0, 1);
        // Both widths include an edge on each side. nowrap makes the minimum equal the preferred
        // width, and a pixel width attribute raises the preferred one.
        c.pref = wide.right() + 2 * at.edge;
        c.min = attribute(a, "nowrap") ? c.pref : narrow.right() + 2 * at.edge;
        const auto w = attribute(a, "width");
        if (w && !w->empty() && w->back() != '%') c.pref = std::max(c.pref, attribute_int(a, "width", 0));
    }
    std::array<int32_t, kMaxColumns> min, pref;
    column_needs(g, min, pref);
    int64_t sum_min = 0, sum_pref = 0;
    for (int j = 0; j < g.columns; ++j) {
        sum_min += min[j];
        sum_pref += pref[j];
    }
    // The sums plus spacing and borders are cached per table token and capped at 1000000; table()
    // reads the cache instead of measuring again.
    doc_.table_min[index] = static_cast<int32_t>(std::min<int64_t>(sum_min + at.extra(g.columns), 1000000));
    doc_.table_pref[index] = static_cast<int32_t>(std::min<int64_t>(sum_pref + at.extra(g.columns), 1000000));
}

int Flow::table(int index) {
    const Token& t = doc_.tokens.list[index];
    const std::string_view a = token_text(doc_.text, t);
    const TableAttrs at(a);
    // Grids are shared per nesting level, so nested tables in other cells of an outer table can
    // refill this one. That is why it may hold another table's cells.
    TableGrid& g = doc_.grids[depth_];
    // Laid out, a table needs its cells' measures in its grid: measured again unless the grid still
    // holds them.
    if (doc_.table_min[index] < 0 || (emit_ && doc_.grid_table[depth_] != index)) measure_table(index, g);
    // The room right of the line's indent, at least 1 pixel.
    const int avail = std::max(1, width_ - (left_ - x0_));
    const int tmin = doc_.table_min[index], tpref = doc_.table_pref[index];
    const auto wattr = attribute(a, "width");
    const bool percent = wattr && !wattr->empty() && wattr->back() == '%';
    // Measured, a per-cent table needs what a table without a width needs: its minimum when narrow.
    int tw = std::min(avail, tpref);
    // A pixel width attribute replaces the preferred width, while a per cent one counts only when
    // emitting. Either way the table is at least its minimum, so width=10 on a table needing 120
    // gives 120.
    if (wattr && !wattr->empty()) {
        const int n = std::clamp(attribute_int(a, "width", 0), 0, 100000);
        if (!percent)
            tw = n;
        else if (emit_)
            tw = static_cast<int>(int64_t{avail} * std::min(n, 100) / 100);
    }
    tw = std::max(tw, tmin);
    // A measuring flow needs only the width: the table extends right_, and its height counts as 1
    // pixel.
    if (!emit_) {
        right_ = std::max(right_, left_ - x0_ + tw);
        return 1;
    }

    // Column widths.
    std::array<int32_t, kMaxColumns> min, pref, width{};
    std::array<bool, kMaxColumns> sized{};
    column_needs(g, min, pref);
    const int columns = std::max(1, g.columns);
    // The width left for the columns once spacing and borders are taken out.
    const int space = tw - at.extra(columns);
    // The first single-column cell with a width attribute sizes its column, as a per cent of the
    // space or in pixels, but not below the column's minimum. 25% of 400 gives 100.
    for (int k = 0; k < g.cell_count; ++k) {
        const TableCell& c = g.cells[k];
        const auto w = attribute(token_text(doc_.text, doc_.tokens.list[c.token]), "width");
        if (c.colspan != 1 || sized[c.column] || !w || w->empty()) continue;
        const int n = std::clamp(attribute_int(token_text(doc_.text, doc_.tokens.list[c.token]), "width", 0),
                                 0, 100000);
        sized[c.column] = true;
        width[c.column] = std::max<int>(min[c.column], w->back() == '%' ? space * std::min(n, 100) / 100 : n);
    }
    // `left` is what the sized columns leave for the others.
    int64_t left = space, auto_min = 0, auto_pref = 0, sized_sum = 0;
    int autos = 0;
    for (int j = 0; j < g.columns; ++j) {
        if (sized[j]) {
            left -= width[j];
            sized_sum += width[j];
        } else {
            ++autos;
            auto_min += min[j];
            auto_pref += pref[j];
        }
    }
    for (int j = 0; j < g.columns; ++j) {
        if (sized[j]) {
            // When every column is sized, what is left is shared among them in proportion to their
            // widths.
            if (autos == 0 && left > 0 && sized_sum > 0)
                width[j] += static_cast<int32_t>(left * width[j] / sized_sum);
            continue;
        }
        // With too little room for the preferred widths, each auto column gets its minimum plus a
        // share of the room above all minimums, by how much it wants beyond its own. Minimums 50
        // and 30, preferred 200 and 100, with 180 left: 50 + 100 * 150 / 220 = 118 and 30 + 100 *
        // 70 / 220 = 61.
        if (left < auto_pref) {
            width[j] = min[j];
            if (left > auto_min && auto_pref > auto_min)
                width[j] +=
                    static_cast<int32_t>((left - auto_min) * (pref[j] - min[j]) / (auto_pref - auto_min));
        } else {
            // With room to spare, each auto column grows past its preferred width in proportion to
            // it, or evenly when none has a preferred width.
            width[j] = pref[j] + static_cast<int32_t>(auto_pref > 0 ? (left - auto_pref) * pref[j] / auto_pref
                                                                    : (left - auto_pref) / autos);
        }
    }
    int64_t total = 0;
    // Negative widths are made 0. Pixels the shares leave unused go to the last column, so in the
    // example above it gets 1 more, making 62. Columns wider than the space widen the table
    // instead.
    for (int j = 0; j < g.columns; ++j) total += width[j] = std::max(0, width[j]);
    if (g.columns > 0 && total < space) width[g.columns - 1] += static_cast<int32_t>(space - total);
    if (total > space) tw += static_cast<int>(total - space);

    int tx = left_;
    const std::string_view talign = attribute(a, "align").value_or("");
    // A table narrower than the room is moved by its align attribute, or, without one, by the
    // alignment in force.
    if (tw < avail) {
        if (text::iequals_1251(talign, "center") || (talign.empty() && cur().align == 1))
            tx += (avail - tw) / 2;
        else if (text::iequals_1251(talign, "right") || (talign.empty() && cur().align == 2))
            tx += avail - tw;
    }
    std::array<int32_t, kMaxColumns + 1> column_x{};
    // Left edge of each column: border 1 and spacing 2 at tx 10 put column 0 at 13, and a
    // 100-pixel column 0 puts column 1 at 115.
    column_x[0] = tx + at.border + at.spacing;
    for (int j = 0; j < g.columns; ++j) column_x[j + 1] = column_x[j] + width[j] + at.spacing;

    // Cells at their widths, each at y 0 for now.
    const int first = doc_.item_count;
    // Items made from `first` on belong to the cells; backgrounds are put before them later.
    for (int k = 0; k < g.cell_count; ++k) {
        TableCell& c = g.cells[k];
        // A cell spans its columns and the spacing between them.
        const int cw = column_x[c.column + c.colspan] - column_x[c.column] - at.spacing;
        StyleStack cs = st_;
        cs.base = cs.depth;
        // Cells start left-aligned rather than with the alignment around the table.
        cs.current.align = 0;
        Flow f(*this, cs, true, depth_ + 1);
        // Each cell records the items, anchors and scroll boxes it made, so they can be moved down
        // to its row afterwards.
        c.first_item = doc_.item_count;
        c.first_anchor = static_cast<int16_t>(doc_.anchor_count);
        c.first_box = static_cast<int16_t>(doc_.scroll_box_count);
        // The content sits one edge in from each side, and the cell's height includes both edges.
        c.height = f.run(c.begin, c.end, column_x[c.column] + at.edge, 0, cw - 2 * at.edge) + 2 * at.edge;
        c.last_item = doc_.item_count;
        c.last_anchor = static_cast<int16_t>(doc_.anchor_count);
        c.last_box = static_cast<int16_t>(doc_.scroll_box_count);
        // A form opened in a cell goes on after it.
        form_ = f.form_;
    }
    // Row heights: single-row cells first, then spanning cells grow their last row.
    std::array<int32_t, kMaxRows + 1> row_y{};
    std::array<int32_t, kMaxRows> row_h{};
    // A row's height starts from its row token's height attribute (the tr, or the first cell of a
    // row without one), held to 0..4096.
    for (int r = 0; r < g.rows; ++r)
        row_h[r] = std::clamp(
            attribute_int(token_text(doc_.text, doc_.tokens.list[g.row_token[r]]), "height", 0), 0, 4096);
    // A cell needs its content height or its own height attribute, whichever is more.
    auto cell_height = [&](const TableCell& c) {
        const int h =
            std::clamp(attribute_int(token_text(doc_.text, doc_.tokens.list[c.token]), "height", 0), 0, 4096);
        return std::max(c.height, h);
    };
    for (int k = 0; k < g.cell_count; ++k)
        if (g.cells[k].rowspan == 1)
            row_h[g.cells[k].row] = std::max(row_h[g.cells[k].row], cell_height(g.cells[k]));
    for (int k = 0; k < g.cell_count; ++k) {
        const TableCell& c = g.cells[k];
        if (c.rowspan <= 1) continue;
        // A spanning cell adds to its last row only what the spanned rows and the spacing between
        // them fall short by. Needing 100 over rows of 30 and 40 with spacing 2, which give 72,
        // adds 28.
        int have = at.spacing * (c.rowspan - 1);
        for (int r = c.row; r < c.row + c.rowspan; ++r) have += row_h[r];
        row_h[c.row + c.rowspan - 1] += std::max(0, cell_height(c) - have);
    }
    row_y[0] = at.border + at.spacing;
    for (int r = 0; r < g.rows; ++r) row_y[r + 1] = row_y[r] + row_h[r] + at.spacing;
    // The table's total height, with the bottom border.
    const int th = row_y[g.rows] + at.border;
    for (int k = 0; k < g.cell_count; ++k) {
        const TableCell& c = g.cells[k];
        const int box = row_y[c.row + c.rowspan] - row_y[c.row] - at.spacing;
        const std::string_view valign =
            attribute(token_text(doc_.text, doc_.tokens.list[c.token]), "valign").value_or("");
        const int free = std::max(0, box - c.height);
        // Cells align by valign top or bottom, or else in the middle, within the room their rows
        // give. The cell's items, anchors and scroll boxes all move by the same amount.
        const int dy = y_ + row_y[c.row] + at.edge +
                       (text::iequals_1251(valign, "top")      ? 0
                        : text::iequals_1251(valign, "bottom") ? free
                                                               : free / 2);
        for (int n = c.first_item; n < c.last_item; ++n) doc_.items[n].y += dy;
        for (int n = c.first_anchor; n < c.last_anchor; ++n) doc_.anchors[n].y += dy;
        for (int n = c.first_box; n < c.last_box; ++n) doc_.scroll_boxes[n].y += dy;
    }

    // Backgrounds and frames go under the content: made last, then moved before it.
    const int content_end = doc_.item_count;
    // Adds a plain item and returns its index, or -1 like add_item.
    auto box = [&](ItemType type, int x, int y, int w, int h, uint32_t colour, int source) -> int {
        Item it;
        it.type = type;
        it.x = x;
        it.y = y;
        it.width = w;
        it.height = h;
        it.colour = colour;
        it.source = source;
        return add_item(it);
    };
    // A background box for a colour, a picture or both.
    auto background = [&](const Token& owner, int x, int y, int w, int h) {
        const std::string_view oa = token_text(doc_.text, owner);
        const auto colour = attribute(oa, "bgcolor");
        const auto picture = attribute(oa, "background");
        // Only a bgcolor or a non-empty background attribute makes a box; a picture without a
        // colour gets kNoColour.
        if (!colour && !(picture && !picture->empty())) return;
        const int k = box(ItemType::box, x, y, w, h, colour ? parse_colour(*colour, 0xFFFFFF) : kNoColour,
                          owner.offset);
        if (k >= 0 && picture && !picture->empty())
            doc_.items[k].address = doc_.pool.add_raw(resolve(doc_.address, *picture).view());
    };
    // In list order the table's background comes first, then the rows', then the cells' with their
    // frames.
    background(t, tx, y_, tw, th);
    for (int r = 0; r < g.rows; ++r)
        background(doc_.tokens.list[g.row_token[r]], column_x[0], y_ + row_y[r],
                   column_x[g.columns] - column_x[0] - at.spacing, row_h[r]);
    for (int k = 0; k < g.cell_count; ++k) {
        const TableCell& c = g.cells[k];
        const Token& ct = doc_.tokens.list[c.token];
        const int x = column_x[c.column], w = column_x[c.column + c.colspan] - x - at.spacing;
        const int h = row_y[c.row + c.rowspan] - row_y[c.row] - at.spacing;
        background(ct, x, y_ + row_y[c.row], w, h);
        // With a border, each cell and then the table get a frame item.
        if (at.border > 0) box(ItemType::frame, x, y_ + row_y[c.row], w, h, 0x808080, ct.offset);
    }
    if (at.border > 0) box(ItemType::frame, tx, y_, tw, th, 0x404040, t.offset);
    // Moves the boxes to just before the cells' content. With content at 50..80 and five boxes at
    // 80..85, the boxes go to 50..55 and the content to 55..85.
    std::rotate(doc_.items.begin() + first, doc_.items.begin() + content_end,
                doc_.items.begin() + doc_.item_count);
    // The content moved up the list by the number of boxes put before it.
    const int moved = doc_.item_count - content_end;
    // Controls and anchors hold item indexes, so those made in the cells move by the number of
    // boxes. Anchors from the first cell's first anchor on are the cells' anchors.
    for (int k = 0; k < doc_.control_count; ++k)
        if (doc_.controls[k].item >= first && doc_.controls[k].item < content_end)
            doc_.controls[k].item += moved;
    for (int k = g.cell_count > 0 ? g.cells[0].first_anchor : doc_.anchor_count; k < doc_.anchor_count; ++k)
        doc_.anchors[k].item += moved;
    // The table's right edge, possibly widened by its columns, counts toward the flow's width.
    right_ = std::max(right_, tx + tw - x0_);
    return th;
}

} // namespace

// Sum of the font's advance for each byte, looked up as unsigned so bytes above 127 index the
// upper half of the table.
int text_width(const Fonts& fonts, int font, std::string_view s) {
    const auto& adv = fonts.advance(font);
    int w = 0;
    for (char c : s) w += adv[static_cast<uint8_t>(c)];
    return w;
}

// Past kStyleDepth a push is only counted; no style is saved for it.
void StyleStack::push(Tag tag) {
    if (depth >= kStyleDepth) {
        ++overflow;
        return;
    }
    // The style in force is saved with its tag, and the caller then changes it.
    saved[depth] = current;
    tags[depth++] = tag;
}

void StyleStack::pop(Tag tag) {
    // Looks down to base for the nearest entry of this tag and restores the style from before it,
    // dropping any unclosed entries above. After b then i, popping b restores the style from
    // before b, and i's entry is gone too.
    for (int k = depth - 1; k >= base; --k) {
        if (tags[k] != tag) continue;
        current = saved[k];
        depth = k;
        return;
    }
    // An unmatched pop cancels one overflowed push, if there is one; otherwise it does nothing.
    if (overflow > 0) --overflow;
}

// Keeps the last kMaxVisited addresses, each cut to 159 characters, in a ring. An address already
// there is not added again, and once the ring is full the oldest is overwritten.
void Visited::add(std::string_view address) {
    address = address.substr(0, 159);
    if (contains(address)) return;
    addresses[next] = address;
    next = (next + 1) % kMaxVisited;
    count = std::min(count + 1, kMaxVisited);
}

bool Visited::contains(std::string_view address) const {
    address = address.substr(0, 159);
    // Slots are filled from 0, so the first `count` slots hold addresses.
    for (int k = 0; k < count; ++k)
        if (addresses[k] == address) return true;
    return false;
}

// Reads a new page: its text, its tokens, and what does not depend on the width. layout resets the
// rest before each run.
void load_page(Document& doc, std::string_view html, std::string_view address) {
    doc.text = cut_page(html);
    doc.address = cut(address, kMaxAddress);
    tokenize(doc.text, doc.tokens);
    doc.pool.used = 0;
    doc.title.clear();
    doc.status.clear();
    doc.status_scroll = false;
    doc.cursor.clear();
    doc.scroll_bar = ScrollBarColours{};
    doc.refresh_delay = 0;
    doc.refresh_address.clear();
    // control_count is reset so that layout does not carry values from the previous page's
    // controls into this one.
    doc.link_count = doc.map_count = doc.area_count = doc.control_count = 0;
    read_document_information(doc);
    read_maps(doc);
    match_tables(doc);
    // The pool and link counts after load are where each layout starts again, which keeps the
    // links made for image map areas.
    doc.pool_after_load = doc.pool.used;
    doc.links_after_load = doc.link_count;
}

void layout(Document& doc, int width, const Fonts& fonts, const Pictures& pictures, const Visited* visited) {
    // What the user gave the controls of the page laid out before.
    struct Given {
        std::string value;
        ControlKind kind;
        bool checked;
        int16_t selected;
    };
    // Values the user gave, saved before the counts are reset; each value is moved out of its
    // control.
    std::array<Given, kMaxControls> given;
    const int given_count = doc.control_count;
    for (int k = 0; k < given_count; ++k) {
        Control& c = doc.controls[k];
        given[k] = {std::move(c.value), c.kind, c.checked, c.selected};
    }

    // Everything layout makes starts over, and links and the pool go back to where load_page left
    // them.
    doc.item_count = doc.line_count = doc.anchor_count = doc.form_count = doc.control_count = 0;
    doc.option_count = doc.scroll_box_count = 0;
    doc.link_count = doc.links_after_load;
    doc.pool.used = doc.pool_after_load;
    // -1 marks tables not yet measured and grids holding no table.
    doc.table_min.fill(-1);
    doc.grid_table.fill(-1);
    doc.table_pref.fill(-1);
    doc.background = 0xFFFFFF;
    doc.text_colour = 0;
    doc.link_colour = 0x0000EE;
    doc.vlink_colour = 0x55188B;
    int left = 6, top = 4;
    std::string_view background, body_style;
    // Only the first body tag is read. Its attributes set the colours and margins, with the
    // defaults above when absent.
    for (int i = 0; i < doc.tokens.count; ++i) {
        const Token& t = doc.tokens.list[i];
        if (t.tag != Tag::body || t.closing) continue;
        const std::string_view a = token_text(doc.text, t);
        doc.background = parse_colour(attribute(a, "bgcolor").value_or(""), 0xFFFFFF);
        doc.text_colour = parse_colour(attribute(a, "text").value_or(""), 0);
        doc.link_colour = parse_colour(attribute(a, "link").value_or(""), 0x0000EE);
        doc.vlink_colour = parse_colour(attribute(a, "vlink").value_or(""), 0x55188B);
        // leftmargin, or else marginwidth, defaults to 6; topmargin, or else marginheight,
        // defaults to 4. Both are held to 0..1000.
        left = std::clamp(attribute_int(a, "leftmargin", attribute_int(a, "marginwidth", 6)), 0, 1000);
        top = std::clamp(attribute_int(a, "topmargin", attribute_int(a, "marginheight", 4)), 0, 1000);
        background = attribute(a, "background").value_or("");
        body_style = attribute(a, "style").value_or("");
        break;
    }
    // The background picture comes from the body attribute, then from a body rule in a style
    // block, then from the body's style attribute.
    if (background.empty()) background = body_rule_url(doc);
    if (background.empty()) background = style_url(body_style);
    doc.background_picture =
        background.empty() ? std::string() : std::string(resolve(doc.address, background).view());

    StyleStack style;
    style.current.colour = doc.text_colour;
    Flow flow(doc, fonts, pictures, visited, style);
    // The content runs from the margins in the width right of the left margin, and the page height
    // adds the top margin.
    doc.height = top + flow.run(0, doc.tokens.count, left, top, width - left);
    // The page is at least the given width, and wider when content reaches past it.
    doc.width = std::max(width, left + flow.right());

    doc.picture_bytes = picture_bytes(doc);

    // Values go back by index, only where the control at that index has the same kind, so a page
    // laid out again at another width keeps what the user entered.
    for (int k = 0; k < std::min(given_count, doc.control_count); ++k) {
        Control& c = doc.controls[k];
        if (c.kind != given[k].kind) continue;
        c.value = std::move(given[k].value);
        c.checked = given[k].checked;
        c.selected = given[k].selected;
    }
}

} // namespace html
