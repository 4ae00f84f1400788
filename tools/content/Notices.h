// The licence and attribution notices the built content files carry, so a copy taken out of the
// game still says where it comes from and what may be done with it.
#pragma once

namespace content {

// Idiom list and pinyin derived from CC-CEDICT, with our meanings and sources: share-alike.
inline constexpr const char* kIdiomDataNotice =
    "Idiom list and pinyin derived from CC-CEDICT (MDBG, "
    "https://www.mdbg.net/chinese/dictionary?page=cc-cedict), licensed CC BY-SA 4.0; changed by "
    "the pelnor authors (tone marks, readings checked, Chinese meanings and sources added). This "
    "file is licensed CC BY-SA 4.0: https://creativecommons.org/licenses/by-sa/4.0/ . Credits: "
    "CREDITS.md in the game's asset directory.";

// The crosswords are laid out from that idiom data, so they carry its attribution too.
inline constexpr const char* kCrosswordNotice =
    "Crosswords laid out by the pelnor authors from idioms, pinyin and meanings derived from "
    "CC-CEDICT (MDBG, https://www.mdbg.net/chinese/dictionary?page=cc-cedict), licensed CC BY-SA "
    "4.0. This file is licensed CC BY-SA 4.0: https://creativecommons.org/licenses/by-sa/4.0/ . "
    "Credits: CREDITS.md in the game's asset directory.";

inline constexpr const char* kStoriesNotice =
    "Idiom stories written by the pelnor authors, retelling public-domain classical works. This "
    "file is licensed CC BY-SA 4.0: https://creativecommons.org/licenses/by-sa/4.0/ . Credits: "
    "CREDITS.md in the game's asset directory.";

}  // namespace content
