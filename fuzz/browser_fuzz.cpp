// The browser's parsers of outside input: the first byte picks one, the rest is its input, one piece
// per line.
//   0: WIMGD pieces "total offset data" for one picture: the assembly never holds more than its
//      total and is complete exactly when every byte has arrived.
//   1: favourite and journal lines: parsed fields stay within their limits and hold no CR, LF or
//      '|', and what is written reads back the same.
//   2: about: addresses applied in turn, from an about: page and from a web page: the favourites
//      stay within their limits, a web page changes nothing, and every page generated fits the
//      engine.
//   3: download offers "name|size|description": a taken offer has a name and a size and keeps
//      within its limits.
#include "fuzz/fuzz_check.h"
#include "game/pc/browser/browser_rules.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace web;

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

bool clean(std::string_view field, size_t max) {
    return field.size() <= max && field.find_first_of("\r\n|") == std::string_view::npos;
}

void pictures(std::string_view input) {
    PictureAssembly p;
    for (std::string_view line : lines_of(input)) {
        const size_t a = line.find(' ');
        const size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
        if (b == std::string_view::npos) continue;
        const int before = p.received();
        const bool taken = p.add(line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1));
        FUZZ_CHECK(taken || p.received() == before);
        FUZZ_CHECK(p.total() >= 0 && p.total() <= PictureAssembly::kMaxTotal);
        FUZZ_CHECK(p.bytes().size() == static_cast<size_t>(p.total()));
        FUZZ_CHECK(p.received() >= before && p.received() <= p.total());
        FUZZ_CHECK(p.complete() == (p.total() > 0 && p.received() == p.total()));
    }
}

void records(std::string_view input) {
    for (std::string_view line : lines_of(input)) {
        const Favourite f = parse_favourite(line);
        FUZZ_CHECK(clean(f.address, kFavouriteAddress) && clean(f.name, kFavouriteName) &&
                   clean(f.description, kFavouriteDescription) && clean(f.folder, kFolderName));
        FUZZ_CHECK(parse_favourite(format_favourite(f)) == f);
        const JournalEntry j = parse_journal_entry(line);
        FUZZ_CHECK(clean(j.address, kJournalAddress) && clean(j.title, kJournalTitle));
        FUZZ_CHECK(parse_journal_entry(format_journal_entry(j)) == j);
        Favourites list = default_favourites();
        add_favourite(list, line, line, line);
        FUZZ_CHECK(list.items.size() <= static_cast<size_t>(kMaxFavourites));
    }
}

void check_favourites(const Favourites& f) {
    FUZZ_CHECK(f.items.size() <= static_cast<size_t>(kMaxFavourites));
    FUZZ_CHECK(f.folders.size() <= static_cast<size_t>(kMaxFolders));
    for (const std::string& folder : f.folders) FUZZ_CHECK(!folder.empty() && clean(folder, kFolderName));
    for (const Favourite& fav : f.items) {
        FUZZ_CHECK(clean(fav.address, kFavouriteAddress) && clean(fav.name, kFavouriteName) &&
                   clean(fav.description, kFavouriteDescription));
        FUZZ_CHECK(fav.folder.empty() ||
                   std::find(f.folders.begin(), f.folders.end(), fav.folder) != f.folders.end());
    }
}

void about(std::string_view input) {
    Favourites f = default_favourites();
    const Journal journal = {{"http://www.start.net/", "Старт"}, {"http://a.free/?<&\">", "<b>&amp;\""}};
    for (std::string_view address : lines_of(input)) {
        const Favourites before = f;
        const AboutAnswer outside = about_command(address, "http://www.evil.free/", f);
        FUZZ_CHECK(f.items == before.items && f.folders == before.folders && !outside.changed &&
                   !outside.connect);
        const AboutAnswer answer = about_command(address, "about:favedit", f);
        check_favourites(f);
        FUZZ_CHECK(answer.edit < static_cast<int>(f.items.size()));
        FUZZ_CHECK(about_html(answer, f, journal).size() <= 65535);
    }
}

void offers(std::string_view input) {
    for (std::string_view line : lines_of(input)) {
        Offer offer;
        if (!parse_offer(line, offer)) continue;
        FUZZ_CHECK(!offer.name.empty() && offer.name.size() <= 23 && offer.size > 0 &&
                   offer.description.size() <= 63);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
        case 0:
            pictures(input);
            break;
        case 1:
            records(input);
            break;
        case 3:
            offers(input);
            break;
        default:
            about(input);
    }
    return 0;
}
