/*
 * Keeps a full-text index of the site pages and answers searches over it. add turns a page into
 * visible text, folds its case and ё, and stores sorted word lists of the text and of the title
 * under the page's address; a page marked noindex is removed instead. find folds the query the
 * same way, keeps a page only when every query word is found in its title or text, and orders
 * pages by score. It then builds a snippet around the longest query word found. Prefix matching
 * applies to words longer than kWholeWordUpTo, and words of one character are never indexed or
 * asked for.
 */
#include "web_search.h"

#include "common/text.h"

#include <algorithm>

namespace {

// The snippet starts up to 60 bytes before the word found and takes at most 220 bytes.
constexpr size_t kSnippetBefore = 60, kSnippetLength = 220;
// Words this short find only themselves: "про" should not find "программа".
constexpr size_t kWholeWordUpTo = 3;
// A title match adds 10, while each place in the text adds 1, up to 5, so a title match outweighs
// any count in the text.
constexpr int kTitleWeight = 10, kTextCountsUpTo = 5;

// ASCII digits and letters count, together with the high CP1251 range that holds the letters.
bool word_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || u >= 0xC0 ||
           u == 0xA8 || u == 0xB8;
}

// Lower case, ё as е: the form words are compared in.
std::string fold(std::string_view s) {
    std::string out = text::lower_1251(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) == 0xB8) c = static_cast<char>(0xE5);
    return out;
}

// Splits the folded text into runs of word characters in order of appearance, keeping duplicates
// so that count_found can count them; runs of one character are dropped, e.g. "a b2 cd" gives "b2"
// and "cd".
std::vector<std::string> words_of(std::string_view folded) {
    std::vector<std::string> words;
    for (size_t i = 0; i < folded.size();) {
        if (!word_char(folded[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < folded.size() && word_char(folded[end])) ++end;
        if (end - i >= 2) words.emplace_back(folded.substr(i, end - i));
        i = end;
    }
    return words;
}

// The entities pages use, as CP1251; anything else is kept as written.
struct Entity {
    std::string_view name;
    char byte;
};
// Names are compared exactly, case included; an unknown entity stays in the text as written.
constexpr Entity kEntities[] = {
    {"nbsp", ' '},      {"lt", '<'},        {"gt", '>'},       {"amp", '&'},      {"quot", '"'},
    {"copy", '\xA9'},   {"laquo", '\xAB'},  {"raquo", '\xBB'}, {"mdash", '\x97'}, {"ndash", '\x96'},
    {"hellip", '\x85'}, {"middot", '\xB7'}, {"deg", '\xB0'},   {"#187", '\xBB'},  {"#171", '\xAB'},
    {"#176", '\xB0'},   {"#8470", '\xB9'},
};

// Appends the text of `html` (tags, comments, scripts and styles left out) to `out`.
void visible_text(std::string_view html, std::string& out) {
    // Turns whitespace, tags and nbsp into at most one space between words, and never into a
    // leading space.
    auto blank = [&] {
        if (!out.empty() && out.back() != ' ') out += ' ';
    };
    for (size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            if (html.substr(i, 4) == "<!--") {
                const size_t end = html.find("-->", i + 4);
                // A comment that is never closed hides the rest of the page.
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            const size_t end = html.find('>', i);
            // A '<' with no '>' after it ends the text there.
            if (end == std::string_view::npos) break;
            std::string_view tag = html.substr(i + 1, end - i - 1);
            // The tag name runs to the first whitespace, so closing tags such as "/td" also end a
            // word.
            tag = tag.substr(0, tag.find_first_of(" \t\r\n"));
            i = end + 1;
            // The contents of script, style and title are skipped up to their closing tag, found
            // case-insensitively; that tag is then read as an ordinary tag. Title words are
            // indexed separately through title_of.
            for (std::string_view skipped : {"script", "style", "title"}) {
                if (!text::iequals_1251(tag, skipped)) continue;
                const std::string rest = text::lower_1251(html.substr(i));
                const size_t close = rest.find("</" + std::string(skipped));
                i = close == std::string::npos ? html.size() : i + close;
            }
            blank(); // every tag separates words: cells, lines and paragraphs do
        } else if (c == '&') {
            const size_t semi = html.find(';', i);
            // Only names of at most seven characters, within eight bytes of the '&', are looked
            // up; otherwise the '&' is kept and the following characters are read as plain text.
            const std::string_view name = semi == std::string_view::npos || semi - i > 8
                                              ? std::string_view{}
                                              : html.substr(i + 1, semi - i - 1);
            const auto e = std::find_if(std::begin(kEntities), std::end(kEntities),
                                        [&](const Entity& x) { return x.name == name; });
            if (e == std::end(kEntities)) {
                out += c;
                ++i;
            } else {
                if (e->byte == ' ') {
                    blank();
                } else {
                    out += e->byte;
                }
                i = semi + 1;
            }
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank();
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
}

// The first title element's content, run through visible_text and trimmed; empty when there is no
// title or it is never closed.
std::string title_of(std::string_view html) {
    const std::string lower = text::lower_1251(html);
    const size_t open = lower.find("<title");
    if (open == std::string::npos) return {};
    const size_t start = lower.find('>', open);
    const size_t end = start == std::string::npos ? start : lower.find("</title", start);
    if (end == std::string::npos) return {};
    std::string title;
    visible_text(html.substr(start + 1, end - start - 1), title);
    return std::string(text::trim(title));
}

// True when any meta tag holds both "robots" and "noindex", checked in lower case.
bool no_index(std::string_view html) {
    const std::string lower = text::lower_1251(html);
    for (size_t at = lower.find("<meta"); at != std::string::npos; at = lower.find("<meta", at + 1)) {
        const std::string_view tag = std::string_view(lower).substr(at, lower.find('>', at) - at);
        if (tag.find("robots") != std::string_view::npos && tag.find("noindex") != std::string_view::npos)
            return true;
    }
    return false;
}

bool whole_word(std::string_view word) {
    return word.size() <= kWholeWordUpTo;
}

// How many words of the sorted list the query word finds.
size_t count_found(const std::vector<std::string>& words, std::string_view word) {
    size_t n = 0;
    for (auto it = std::lower_bound(words.begin(), words.end(), word);
         it != words.end() && std::string_view(*it).substr(0, word.size()) == word; ++it)
        if (!whole_word(word) || it->size() == word.size()) ++n;
    return n;
}

// Where a word the query word finds starts in the folded text, or npos.
size_t word_start(std::string_view folded, std::string_view word) {
    for (size_t at = folded.find(word); at != std::string_view::npos; at = folded.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || !word_char(folded[at - 1])) &&
            (!whole_word(word) || end == folded.size() || !word_char(folded[end])))
            return at;
    }
    return std::string_view::npos;
}

std::string snippet(const std::string& text, size_t around) {
    // With no position, the snippet starts at the beginning of the text.
    size_t from = around == std::string::npos || around < kSnippetBefore ? 0 : around - kSnippetBefore;
    while (from > 0 && from < text.size() && text[from - 1] != ' ') ++from; // start at a word
    size_t to = std::min(text.size(), from + kSnippetLength);
    // The end is cut back to the last space, so no word is cut; a cut at either end is marked with
    // an extra byte and a space.
    if (to < text.size()) {
        const size_t space = text.rfind(' ', to);
        if (space != std::string::npos && space > from) to = space;
    }
    std::string out = from > 0 ? "\x85 " : "";
    out += text.substr(from, to - from);
    if (to < text.size()) out += " \x85";
    return out;
}

} // namespace

void WebIndex::add(std::string_view host, std::string_view path, std::string_view page) {
    std::string address = "http://" + std::string(host) + "/";
    if (path != "index.htm") address += path;
    if (no_index(page)) {
        docs_.erase(address);
        return;
    }
    Doc doc;
    doc.title = title_of(page);
    visible_text(page, doc.text);
    doc.text = std::string(text::trim(doc.text));
    doc.folded = fold(doc.text);
    doc.words = words_of(doc.folded);
    doc.titled = words_of(fold(doc.title));
    std::sort(doc.words.begin(), doc.words.end());
    std::sort(doc.titled.begin(), doc.titled.end());
    // The address stands in as the shown title only after the title words have been taken, so it
    // adds no words to match.
    if (doc.title.empty()) doc.title = address;
    docs_[address] = std::move(doc);
}

std::vector<WebIndex::Hit> WebIndex::find(std::string_view query, std::string_view zone, size_t limit) const {
    std::vector<std::string> asked = words_of(fold(query));
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    // The query words are sorted before the cut, so the alphabetically first kQueryWords are the
    // ones kept.
    if (asked.size() > kQueryWords) asked.resize(kQueryWords);
    if (asked.empty()) return {};

    struct Scored {
        int score;
        const std::string* address;
        const Doc* doc;
    };
    std::vector<Scored> found;
    for (const auto& [address, doc] : docs_) {
        const std::string_view host = std::string_view(address).substr(7, address.find('/', 7) - 7);
        if (!zone.empty() && (host.size() < zone.size() || host.substr(host.size() - zone.size()) != zone))
            continue;
        int score = 0;
        for (const std::string& word : asked) {
            const size_t in_text = count_found(doc.words, word);
            const bool in_title = count_found(doc.titled, word) > 0;
            // A query word missing from both the title and the text drops the page. Two words, one
            // in the title with 3 places in the text and the other with 7 places in the text only,
            // give 13 + 5 = 18.
            if (in_text == 0 && !in_title) {
                score = 0;
                break;
            }
            score +=
                (in_title ? kTitleWeight : 0) + static_cast<int>(std::min<size_t>(in_text, kTextCountsUpTo));
        }
        if (score > 0) found.push_back({score, &address, &doc});
    }
    // A stable sort keeps pages of equal score in the address order of docs_.
    std::stable_sort(found.begin(), found.end(),
                     [](const Scored& a, const Scored& b) { return a.score > b.score; });
    if (found.size() > limit) found.resize(limit);

    // The snippet shows the longest word found in the text: the one that says most.
    std::stable_sort(asked.begin(), asked.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::vector<Hit> hits;
    for (const Scored& s : found) {
        size_t at = std::string::npos;
        for (auto word = asked.begin(); word != asked.end() && at == std::string::npos; ++word)
            at = word_start(s.doc->folded, *word);
        hits.push_back({*s.address, s.doc->title, snippet(s.doc->text, at)});
    }
    return hits;
}
