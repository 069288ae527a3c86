#include "platform/text/face_catalog.h"

#include "common/cp1251.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <strings.h>
#include <tuple>
#include <vector>

namespace plat::text {
namespace {

// A family that stands in for a Windows face. `heavy`: the family's bold style is the Windows
// face's regular one (Impact comes in one black weight), so bold is always simulated on top.
// `thin_bold_from`: from this pixel size up, the family's bold style has the bold advances but
// glyphs no heavier than the regular ones, so they are thickened (Wine's Tahoma Bold: its outlines
// are the regular ones, and only its embedded bitmaps below 13 pixels are bold).
struct Candidate {
    const char* family;
    bool heavy = false;
    int thin_bold_from = 0;
};

struct Substitution {
    const char* windows_face;
    Candidate candidates[2];
};

// Metric-compatible faces where they exist, otherwise free faces of the same kind that cover
// Cyrillic. The fallbacks follow every list.
constexpr Substitution kSubstitutions[] = {
    {"Tahoma", {{.family = "Tahoma", .thin_bold_from = 13}}}, // Wine's
    {"Arial", {{"Liberation Sans"}}},
    {"Times New Roman", {{"Liberation Serif"}}},
    {"Courier New", {{"Liberation Mono"}}},
    {"Verdana", {{"DejaVu Sans"}}},
    {"Lucida Console", {{"DejaVu Sans Mono"}}},
    {"Comic Sans MS", {{"Andika"}}},
    {"Impact", {{"PT Sans Narrow", true}, {"DejaVu Sans Condensed", true}}},
};
constexpr Candidate kFallbacks[] = {{"Liberation Sans"}, {"DejaVu Sans"}};

// Font folders that fontconfig does not index by default.
constexpr const char* kExtraFolders[] = {"/usr/share/wine/fonts"};

FcConfig* font_config() {
    struct Destroy {
        void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    };
    static const std::unique_ptr<FcConfig, Destroy> config = [] {
        FcConfig* c = FcInitLoadConfigAndFonts();
        for (const char* folder : kExtraFolders)
            FcConfigAppFontAddDir(c, reinterpret_cast<const FcChar8*>(folder));
        return std::unique_ptr<FcConfig, Destroy>(c);
    }();
    return config.get();
}

struct Style {
    std::string family, file;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
};

int int_property(FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

// Every scalable style installed under the family name (fontconfig matches it without regard to
// case and spaces); no substitution rules are applied.
std::vector<Style> list_family(const char* family) {
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, FC_SCALABLE, FcTypeBool,
                                        FcTrue, static_cast<char*>(nullptr));
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, static_cast<char*>(nullptr));
    FcFontSet* found = FcFontList(font_config(), pattern, objects);
    std::vector<Style> styles;
    for (int i = 0; found && i < found->nfont; ++i) {
        FcPattern* font = found->fonts[i];
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        styles.push_back({family, reinterpret_cast<const char*>(file), int_property(font, FC_INDEX, 0),
                          int_property(font, FC_WEIGHT, FC_WEIGHT_REGULAR),
                          int_property(font, FC_SLANT, FC_SLANT_ROMAN),
                          int_property(font, FC_WIDTH, FC_WIDTH_NORMAL)});
    }
    if (found) FcFontSetDestroy(found);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return styles;
}

// Normal width first, then the weight, then the slant; the file name breaks ties so that the
// choice never depends on the order fontconfig lists files in.
auto style_rank(const Style& s, int weight, bool italic) {
    const bool slanted = s.slant != FC_SLANT_ROMAN;
    return std::make_tuple(std::abs(s.width - FC_WIDTH_NORMAL), std::abs(s.weight - weight),
                           slanted != italic, s.file);
}

bool choose_style(const Candidate& candidate, int em, bool bold, bool italic, FaceChoice& out) {
    const std::vector<Style> styles = list_family(candidate.family);
    if (styles.empty()) return false;
    const int weight = bold || candidate.heavy ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    const Style& best = *std::min_element(styles.begin(), styles.end(), [&](const Style& a, const Style& b) {
        return style_rank(a, weight, italic) < style_rank(b, weight, italic);
    });
    out.family = best.family;
    out.file = best.file;
    out.index = best.index;
    out.simulate_bold = bold && (candidate.heavy || best.weight < FC_WEIGHT_DEMIBOLD);
    out.simulate_italic = italic && best.slant == FC_SLANT_ROMAN;
    out.thicken_bold =
        candidate.thin_bold_from > 0 && em >= candidate.thin_bold_from && best.weight >= FC_WEIGHT_DEMIBOLD;
    return true;
}

const Substitution* find_substitution(std::string_view windows_face) {
    for (const Substitution& s : kSubstitutions) {
        const std::string_view name = s.windows_face;
        if (name.size() == windows_face.size() &&
            strncasecmp(name.data(), windows_face.data(), name.size()) == 0)
            return &s;
    }
    return nullptr;
}

} // namespace

bool choose_face(std::string_view windows_face, int em, bool bold, bool italic, FaceChoice& out) {
    std::vector<Candidate> chain;
    const std::string own_name = cp1251::to_utf8(windows_face);
    if (const Substitution* s = find_substitution(windows_face)) {
        for (const Candidate& c : s->candidates)
            if (c.family) chain.push_back(c);
    } else if (!own_name.empty()) {
        chain.push_back({own_name.c_str()});
    }
    chain.insert(chain.end(), std::begin(kFallbacks), std::end(kFallbacks));
    for (const Candidate& c : chain)
        if (choose_style(c, em, bold, italic, out)) return true;
    return false;
}

} // namespace plat::text
