// The search of the in-game web: the words of every page's title and text, found by their beginnings,
// so that a query word finds its other endings too ("анекдот" finds "анекдоты"); a word of up to
// three letters finds only itself.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class WebIndex {
  public:
    static constexpr size_t kQueryWords = 8;

    struct Hit {
        std::string address; // http://host/ or http://host/path
        std::string title;   // the page's title, or its address when it has none
        std::string snippet; // the text around the first word found
    };

    // Adds the page (CP1251 HTML) or replaces it; a page whose robots meta says "noindex" is taken out.
    void add(std::string_view host, std::string_view path, std::string_view page);
    // Pages that hold every word of the query (words of one letter do not count; at most kQueryWords),
    // best first: words in the title count most. With `zone` (".free") only its sites are searched.
    std::vector<Hit> find(std::string_view query, std::string_view zone, size_t limit) const;
    size_t size() const { return docs_.size(); }

  private:
    struct Doc {
        std::string title;
        std::string text;                // the visible text, blanks collapsed
        std::string folded;              // the same, lower case and with ё as е, for finding words
        std::vector<std::string> words;  // of the text, folded and sorted
        std::vector<std::string> titled; // of the title, folded and sorted
    };
    std::map<std::string, Doc, std::less<>> docs_; // by address
};
