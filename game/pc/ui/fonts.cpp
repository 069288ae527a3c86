/*
 * Maps each PcFont value to a face name, a pixel size and two flags, over three ranges: the
 * standard fonts, a notepad grid of faces by sizes, and the page fonts.
 */
#include "game/pc/ui/pc_ui.h"

PcFontFace pc_font_face(PcFont font) {
    static constexpr PcFontFace kStandard[] = {{"Tahoma", 13, false, false},
                                               {"Tahoma", 13, true, false},
                                               {"Tahoma", 30, true, false},
                                               {"Courier New", 16, true, false}};
    static constexpr const char* kNotepadFaceNames[kNotepadFaces] = {"Lucida Console", "Courier New",
                                                                     "Tahoma", "Times New Roman"};
    static constexpr int kNotepadPoints[kNotepadSizes] = {8, 10, 12, 14, 16};
    static constexpr PcFontFace kPage[kPageFonts] = {
        {"Tahoma", 24, true, false},  {"Tahoma", 18, true, false},       {"Tahoma", 13, false, true},
        {"Tahoma", 11, false, false}, {"Courier New", 13, false, false}, {"Tahoma", 13, true, true}};
    const int f = static_cast<int>(font);
    if (f < static_cast<int>(PcFont::NotepadFirst)) return kStandard[f];
    if (f < kPageFontFirst) {
        const int index = f - static_cast<int>(PcFont::NotepadFirst);
        // The notepad range runs size-fastest. With five sizes, index 7 is face 1 ("Courier New")
        // at 12 points, and 96 pixels per 72 points makes that 16 pixels.
        return {kNotepadFaceNames[index / kNotepadSizes], kNotepadPoints[index % kNotepadSizes] * 96 / 72,
                false, false};
    }
    // A value past the page range falls back to the first page font instead of indexing beyond
    // kPage.
    return kPage[f < kPcFontCount ? f - kPageFontFirst : 0];
}
