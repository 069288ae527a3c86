// The web browser's rules as plain functions over plain data: addresses and where a page may send
// the browser, the back/forward list, the page caches in memory and in "Temporary Internet
// Files", favourites and the journal in settings.ini, the built-in about: pages and the help page,
// pictures arriving in pieces, and the load log. Texts are CP1251. Files go through the platform
// layer only; nothing here draws or talks to the server.
//
// Index: [Addresses] [Back and forward] [Memory page cache] [Disk caches] [Favourites] [Journal]
//        [about: pages] [Help page] [Pictures arriving] [Downloads] [Saving pictures] [Load log]
#pragma once

#include "game/pc/html/html.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace web {

// [Addresses]
constexpr size_t kMaxAddress = 199;

// The scheme, without regard to case.
bool is_http(std::string_view address);   // "http://"
bool is_file(std::string_view address);   // "file:///"
bool is_about(std::string_view address);  // "about:"
bool is_mailto(std::string_view address); // "mailto:"
// Whether a meta refresh or a redirect of the page at `from` may lead to `to`: to http://
// addresses, and to file:/// ones only from a file:/// page; nowhere else.
bool may_redirect(std::string_view from, std::string_view to);
// Whether the form (of a laid-out page) has a password field. What such a form sends is never kept:
// not in an address, the back/forward list, the journal or a cache.
bool form_has_password(const html::Document& doc, int form);
// The form's submission as the browser sends it: as html::submit, except that a get form with a
// password field is sent as a post to its action, so that its values stay out of the address (and
// the answer out of the caches, which never keep posts).
html::Submission submission(const html::Document& doc, int form, int pressed_submit);
// The home page as the Internet options keep it: line breaks removed, spaces trimmed, cut to 199
// characters; nothing at all is the blank page.
std::string home_setting(std::string_view typed);

// [Back and forward]
constexpr int kBackForwardEntries = 24;
struct BackForward {
    struct Entry {
        std::string address; // up to 199 characters
        int scroll = 0;
    };
    std::vector<Entry> entries; // oldest first, at most 24
    int current = -1;

    // A new navigation: the entries after the current one are dropped, the address follows it as
    // the new current entry, and the oldest goes when there would be more than 24.
    void add(std::string_view address);
    bool can_back() const { return current > 0; }
    bool can_forward() const { return current + 1 < static_cast<int>(entries.size()); }
    // Steps back or forward: the entry to load, or nullptr when there is none.
    const Entry* back();
    const Entry* forward();
    // The current entry's scroll, kept when leaving it; its address once a fragment is known.
    void set_scroll(int scroll);
    void set_address(std::string_view address);
};

// [Memory page cache]
constexpr size_t kMaxCachedPage = 262144;
// Whether an answer goes into the caches: an http:// page of status 200 that answers no form post,
// 1 ... 262,144 bytes long (the caller also checks that the answer is its window's current one).
bool page_cacheable(std::string_view address, int status, bool post, size_t size);

struct CachedPage {
    std::string address, bytes;
    int declared = 0;
    uint64_t used = 0;
};
// Ten pages of 1 ... 262,144 bytes, 1 MiB in all; the least recently used goes first.
class PageMemory {
  public:
    static constexpr size_t kPages = 10, kBytes = 1 << 20;
    // Keeps the page (replacing one of the same address); false for a size out of range.
    bool put(std::string_view address, std::string_view bytes, int declared);
    // The page of that address, stamped as used; nullptr when it is not kept.
    const CachedPage* find(std::string_view address);
    void clear() { pages_.clear(); }
    size_t count() const { return pages_.size(); }
    size_t bytes() const;

  private:
    std::vector<CachedPage> pages_;
    uint64_t clock_ = 0;
};

// [Disk caches]
// Files in the folder "Temporary Internet Files" of the data folder: pages in "cache%08x.htm"
// after the header "DGCTIF1\n<address>\n<declared size>\n", pictures in "img%08x.dat" after
// "DGCIMG1\n<address>\n"; the number is the 32-bit FNV-1a hash of the address. A lookup takes a
// file only when its header names the address exactly. Before a file is written, the oldest files
// of its kind go (at most 64) while those left and the new one would pass the kind's budget: 2 MiB
// of pages, 6 MiB of pictures.
constexpr char kCacheFolder[] = "Temporary Internet Files";
constexpr size_t kPageCacheBudget = 2097152, kPictureCacheBudget = 6291456;
constexpr size_t kMaxCachedPicture = 524288;
constexpr int kMaxEvictions = 64;

std::string page_file_name(std::string_view address);    // "cache%08x.htm"
std::string picture_file_name(std::string_view address); // "img%08x.dat"
// An http:// address, 1 ... 262,144 bytes; false when not written.
bool store_page(const std::string& data_folder, std::string_view address, int declared,
                std::string_view page);
bool find_page(const std::string& data_folder, std::string_view address, std::string& page, int& declared);
// An http:// address without '?', 1 ... 524,288 bytes.
bool picture_cacheable(std::string_view address, size_t size);
bool store_picture(const std::string& data_folder, std::string_view address, std::string_view bytes);
bool find_picture(const std::string& data_folder, std::string_view address, std::string& bytes);

// An answer that page_cacheable() lets in goes into memory and onto the disk.
void cache_page(PageMemory& memory, const std::string& data_folder, std::string_view address, int status,
                bool post, int declared, std::string_view page);
// A page kept in memory or on the disk, for working off-line.
bool find_cached_page(PageMemory& memory, const std::string& data_folder, std::string_view address,
                      std::string& page, int& declared);
// "Удалить файлы...": every cache*.htm and img*.dat, and the memory page cache.
void clear_temporary_files(const std::string& data_folder, PageMemory& memory);
// The cache*.htm files, their bytes rounded up to whole KB, as "Настройка..." reports them.
struct CacheUsage {
    int files = 0, kb = 0;
};
CacheUsage page_cache_usage(const std::string& data_folder);
std::string cache_usage_text(const CacheUsage& usage);

// [Favourites]
// settings.ini: section fav with n, f0 ... f39 ("address|name|description|folder") and ver; section
// favdir with n, d0 ... d11. A favourite whose folder is not among the folders is unfiled (folder "").
constexpr int kMaxFavourites = 40, kMaxFolders = 12;
constexpr size_t kFavouriteAddress = 119, kFavouriteName = 47, kFavouriteDescription = 99, kFolderName = 31;
constexpr int kDefaultListVersion = 95;

struct Favourite {
    std::string address, name, description, folder;
    bool operator==(const Favourite&) const = default;
};
struct Favourites {
    std::vector<Favourite> items;     // at most 40
    std::vector<std::string> folders; // at most 12, no two alike
};

// A field as it may be written: CR, LF and '|' removed (a field never starts another key or
// record), cut to `max` characters.
std::string clean_field(std::string_view text, size_t max);
// Split at '|' (a missing part is empty), each part cut to its limit.
Favourite parse_favourite(std::string_view line);
std::string format_favourite(const Favourite& favourite);

// The built-in list, its four folders first.
Favourites default_favourites();
// Adds the entries of the default list introduced after `version`, each at its place in the default
// list, unless its address is there already or the list is full; one whose folder is gone is unfiled.
void merge_additions(Favourites& favourites, int version);
// Reads both sections. Without fav/n the default list and its missing folders are installed; an
// older ver gets the later additions; either way the result is written back with ver 95.
Favourites load_favourites(const std::string& settings);
bool save_favourites(const std::string& settings, const Favourites& favourites);

// add_favourite: the address must be http:// or file:///. An entry with the same address gets the
// new name and folder; otherwise a new entry is added while there are fewer than 40.
enum class AddResult : uint8_t { refused, updated, added, full };
AddResult add_favourite(Favourites& favourites, std::string_view address, std::string_view name,
                        std::string_view folder);
const char* add_result_text(AddResult result);
// The name the dialog offers: the page's title, else its address (47 characters at most).
std::string favourite_default_name(std::string_view title, std::string_view address);

// [Journal]
// settings.ini section hist, h0 ... h11 ("address|title"), newest first.
constexpr int kJournalEntries = 12;
constexpr size_t kJournalAddress = 119, kJournalTitle = 63;
constexpr double kJournalAfter = 0.5; // seconds a page is shown before it is recorded

struct JournalEntry {
    std::string address, title;
    bool operator==(const JournalEntry&) const = default;
};
using Journal = std::vector<JournalEntry>;

JournalEntry parse_journal_entry(std::string_view line);
std::string format_journal_entry(const JournalEntry& entry);
Journal load_journal(const std::string& settings);
bool save_journal(const std::string& settings, const Journal& journal);
// An http:// page shown long enough moves to the front (titled by its address when it has no
// title); false, changing nothing, for another scheme or the page already in front.
bool record_visit(Journal& journal, std::string_view address, std::string_view title);

// [about: pages]
enum class AboutPage : uint8_t { start, journal, editor };
struct AboutAnswer {
    AboutPage page = AboutPage::start;
    int edit = -1;        // editor: the favourite whose form is open
    bool changed = false; // the favourites changed: save them
    bool connect = false; // clear the work-off-line setting and open the dial-up window
    bool refused = false; // a command that changes something, from outside the about: pages
};
// What an about: address does, applied to the favourites. A command that changes anything (a
// favourites command, about:favreset, about:connect) runs only when `origin`, the address of the
// page the navigation came from, is an about: page; otherwise the start page is shown.
AboutAnswer about_command(std::string_view address, std::string_view origin, Favourites& favourites);
// The page to show for the answer: a tab row, then the start page (the favourites in two columns
// by folder), the journal, or the favourites editor.
std::string about_html(const AboutAnswer& answer, const Favourites& favourites, const Journal& journal);
// `<`, `>`, `&` and `"` as entities: the engine ends a tag at the first `>`, even in a value.
std::string escape_html(std::string_view text);

// [Help page]
constexpr std::string_view kHelpAddress = "file:///help.htm";
std::string help_page_html();

// [Pictures arriving]
// One picture's WIMGD pieces put together.
class PictureAssembly {
  public:
    static constexpr int kMaxTotal = static_cast<int>(kMaxCachedPicture);
    // A piece (total, offset and data as received): refused whole, changing nothing, when the
    // numbers cannot be read, the total is not 1 ... 524,288 or not the first piece's, or the data
    // does not fit within the total from the offset.
    bool add(std::string_view total, std::string_view offset, std::string_view base64);
    // Every byte has arrived.
    bool complete() const { return total_ > 0 && received_ == total_; }
    int total() const { return total_; }
    int received() const { return received_; } // distinct bytes, whatever pieces came twice
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
    std::vector<bool> arrived_;
    int total_ = 0, received_ = 0;
};

// [Downloads]
// A program the server offers (status 290): "name|size in bytes|description".
struct Offer {
    std::string name;        // up to 23 characters
    int size = 0;            // 1 or more
    std::string description; // up to 63 characters
};
// False for an offer without a name or a positive size.
bool parse_offer(std::string_view text, Offer& out);

// [Saving pictures]
// ".gif", ".jpg" or ".bmp" by the file's first bytes; empty for anything else.
std::string_view picture_extension(std::string_view file);
// The name a picture is saved under, without its extension: the address's last path segment up to
// '?' or '#', at most 60 characters, with characters a file name cannot hold as '_' and its own
// extension removed; "рисунок" when nothing is left.
std::string picture_save_stem(std::string_view address);

// [Load log]
// weblog.txt in the data folder: for each fully delivered page a "PAGE" line and one line for each
// of its pictures, each cut to 380 characters and ended with CR LF.
enum class PictureSource : uint8_t { network, disk_cache, memory_cache };
// Network when it cost modem bytes, else the disk cache when its ready stamp is 0, else memory.
PictureSource picture_source(int cost, unsigned ready_stamp);
struct LoggedPicture {
    std::string_view address;
    int cost = 0; // modem bytes it took
    unsigned ready_stamp = 0;
};
std::string load_log_lines(std::string_view address, int html_bytes, std::span<const LoggedPicture> pictures,
                           int modem_bytes);
constexpr size_t kMaxLoadLog = 262142;
// Appends the lines, starting the file afresh when it would grow past 262,142 bytes.
bool append_load_log(const std::string& data_folder, std::string_view lines);

} // namespace web
