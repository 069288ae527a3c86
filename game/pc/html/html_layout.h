// The HTML engine's layout: one page's tokens laid out for a page width into a flat display list,
// with the page's links, anchors, image maps, forms and controls, all in fixed tables.
#pragma once

#include "game/pc/html/html_tokens.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct PcImage;

namespace html {

constexpr int kMaxItems = 2600, kMaxLineKinds = 4099, kMaxLinks = 200, kMaxAnchors = 48, kMaxMaps = 16,
              kMaxAreas = 64, kMaxForms = 12, kMaxControls = 48, kMaxOptions = 240, kMaxScrollBoxes = 16,
              kStyleDepth = 24, kListLevels = 8, kMaxRows = 64, kMaxColumns = 32, kMaxCells = 320;
// Tables nested deeper than this are laid out as if their tags were unknown.
constexpr int kMaxTableDepth = 8;
constexpr int kFontCount = 10;

// The engine's ten fonts, measured through their advance tables.
class Fonts {
  public:
    virtual ~Fonts() = default;
    virtual const std::array<uint8_t, 256>& advance(int font) const = 0;
    virtual int height(int font) const = 0;
    virtual int descent(int font) const = 0;
};
int text_width(const Fonts& fonts, int font, std::string_view text);

// What the caller's picture cache knows of a picture, by its resolved address.
struct PictureInfo {
    int width = 0, height = 0; // 0 when not known yet
    int bytes = -1;            // -1 when not known
    bool ready_at_load = false;
};
// What can be drawn of it: no image while it is not there yet or failed; `fraction` is the part of
// its bytes delivered so far.
struct PictureView {
    const PcImage* image = nullptr;
    float fraction = 1;
};
class Pictures {
  public:
    virtual ~Pictures() = default;
    // Layout asks for every picture it meets (the cache requests unknown ones).
    virtual PictureInfo info(std::string_view address) const = 0;
    virtual PictureView view(std::string_view address) const = 0;
};

// The last 48 followed addresses, shared by all pages: links to them are drawn in the visited colour.
constexpr int kMaxVisited = 48;
struct Visited {
    std::array<std::string, kMaxVisited> addresses;
    int count = 0, next = 0;
    void add(std::string_view address); // up to 159 characters; an address already there stays once
    bool contains(std::string_view address) const;
};

enum class ItemType : uint8_t { text, box, frame, rule, picture, control, marquee, scroll_box };

struct Item {
    ItemType type = ItemType::text;
    uint8_t font = 0;
    bool underline = false;
    uint8_t valign = 0; // pictures: 0 baseline, 1 absmiddle, 2 middle, 3 absbottom, 4 top, 5 texttop
    int8_t shift = 0;   // text: pixels down (sub) or up (sup, negative)
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint32_t colour = kNoColour;
    int16_t link = -1;
    int16_t scroll_box = -1;
    int32_t line = 0;
    int32_t source = 0;  // the token's offset in the page text
    int32_t bytes = 0;   // pictures: estimated size for the modem imitation
    Span text;           // text runs, marquees, a picture's alt text
    Span address;        // pictures and boxes with a background picture: the resolved address
    int16_t object = -1; // form control number, or the scroll box a scroll_box item shows
    int8_t map = -1;     // image map number
};

enum class LineEnd : uint8_t { brk, wrapped, in_word };

struct Link {
    std::string address; // as written, up to 159 characters
    std::string status;  // up to 79 characters
    bool new_window = false;
};
struct Anchor {
    std::string name;
    int32_t item = 0;
    int32_t y = 0;
};
struct Area {
    int8_t map = 0;
    uint8_t shape = 0; // 0 rectangle, 1 circle, 2 polygon
    uint8_t coord_count = 0;
    std::array<int32_t, 12> coords{};
    int16_t link = -1;
};
struct Form {
    std::string action; // as written; the page address when empty
    bool post = false;
};
enum class ControlKind : uint8_t { text, password, hidden, submit, textarea, select, checkbox, radio };
struct Control {
    std::string name, value; // value: up to 2,047 characters in a text area, 255 otherwise
    ControlKind kind = ControlKind::text;
    int8_t form = -1;
    int16_t size = 20, rows = 0;
    bool checked = false;
    int16_t first_option = 0, option_count = 0, selected = 0;
    int32_t item = -1;
};
struct Option {
    std::string value, label; // up to 63 characters
};
// A box whose content scrolls inside it (its items carry its number). The content is laid out
// within the box, 16 px narrower for the scroll bar when it is taller than the box. Scroll boxes do
// not nest: one inside another is a plain block.
struct ScrollBox {
    int32_t x = 0, y = 0, width = 0, height = 0, content_height = 0;
    bool bar = false;
};

struct Style {
    uint8_t font = 0;
    bool underline = false;
    bool pre = false;
    uint8_t align = 0; // 0 left, 1 centre, 2 right
    int8_t list = -1;  // list level, -1 outside lists
    int8_t shift = 0;  // vertical shift in pixels (sup up, sub down)
    int16_t link = -1;
    int32_t indent = 0;
    uint32_t colour = 0;
};

// The style saved by opening tags and restored by their closing tags. A closing tag restores the
// style its own opening tag saved; one without an open match is ignored, and nothing below `base`
// (a table cell's entry point) is ever restored.
struct StyleStack {
    Style current;
    std::array<Style, kStyleDepth> saved;
    std::array<Tag, kStyleDepth> tags{};
    int depth = 0, base = 0, overflow = 0;
    void push(Tag tag);
    void pop(Tag tag);
};

// A table's cells as placed in its grid (the layout's scratch, one per nesting level).
struct TableCell {
    int32_t token = 0, begin = 0, end = 0; // the cell's tag and its content's tokens [begin, end)
    int16_t row = 0, column = 0, colspan = 1, rowspan = 1;
    int32_t min = 0, pref = 0, height = 0, first_item = 0, last_item = 0;
    int16_t first_anchor = 0, last_anchor = 0, first_box = 0, last_box = 0;
};
struct TableGrid {
    std::array<TableCell, kMaxCells> cells;
    std::array<int32_t, kMaxRows> row_token{};
    int cell_count = 0, rows = 0, columns = 0;
};

// The page scroll bar's colours from the page's "dgc-scrollbar" meta.
struct ScrollBarColours {
    bool set = false;
    uint32_t face = 0, track = 0, arrow = 0, highlight = 0, shadow = 0, light = 0, dark_shadow = 0, base = 0;
};

struct Document {
    std::string text;    // the page, at most kMaxPageBytes
    std::string address; // the page's address, up to 199 characters
    Tokens tokens;
    Pool pool;
    int32_t pool_after_load = 0;

    // Read at load: the title (up to 79 characters), the status text of the "dgc-status" meta (up to
    // 299) and whether the browser scrolls it, the mouse cursor picture ("dgc-cursor", resolved),
    // the scroll bar's colours, and the refresh (seconds, 0 for none, and the resolved address).
    std::string title;
    std::string status;
    bool status_scroll = false;
    std::string cursor;
    ScrollBarColours scroll_bar;
    int refresh_delay = 0;
    std::string refresh_address;
    std::array<int32_t, kMaxTokens> table_end{}; // for a `table` token, the index of its `</table>`

    // Layout results.
    std::array<Item, kMaxItems> items;
    int item_count = 0;
    std::array<LineEnd, kMaxLineKinds> line_ends{};
    int line_count = 0;
    std::array<Link, kMaxLinks> links;
    int link_count = 0;
    std::array<Anchor, kMaxAnchors> anchors;
    int anchor_count = 0;
    std::array<std::string, kMaxMaps> maps;
    int map_count = 0;
    std::array<Area, kMaxAreas> areas;
    int area_count = 0;
    std::array<Form, kMaxForms> forms;
    int form_count = 0;
    std::array<Control, kMaxControls> controls;
    int control_count = 0;
    std::array<Option, kMaxOptions> options;
    int option_count = 0;
    std::array<ScrollBox, kMaxScrollBoxes> scroll_boxes;
    int scroll_box_count = 0;
    uint32_t background = 0xFFFFFF, text_colour = 0, link_colour = 0x0000EE, vlink_colour = 0x55188B;
    std::string background_picture; // resolved; empty for none
    int32_t width = 0, height = 0;
    int64_t picture_bytes = 0; // what the pictures cost the modem imitation, each address once

    // Each table's measured minimum and preferred width (-1 until measured).
    std::array<int32_t, kMaxTokens> table_min{}, table_pref{};
    std::array<TableGrid, kMaxTableDepth> grids;
    std::array<int32_t, kMaxTableDepth> grid_table{}; // the table each grid was measured for, or -1
    std::array<char, kPoolBytes> scratch;             // decoded text while measuring
    int links_after_load = 0;
};

// Stores, tokenizes and reads the document-level information (title, metas, image maps).
void load_page(Document& doc, std::string_view html, std::string_view address = {});
// Lays the page out for a page area `width` pixels wide. The form controls keep the values the user
// gave them when the same page is laid out again.
void layout(Document& doc, int width, const Fonts& fonts, const Pictures& pictures,
            const Visited* visited = nullptr);

} // namespace html
