#pragma once
// The program's icon: a closed ledger with a "T" on its cover, 32 by 32 pixels in XPM form.

namespace valnor {

// XPM rows: the size and colour count, one line per colour, then the pixels.
inline const char* const talvero_icon_xpm[] = {
    "32 32 6 1",
    "  c None",
    "b c #1F4E8C",
    "s c #D4E3F7",
    "p c #FFFFFF",
    "o c #0B2447",
    "w c #FFFFFF",
    "                                ",
    "                                ",
    "    oooooooooooooooooooooooo    ",
    "    osssbbbbbbbbbbbbbbbbbbb     ",
    "    osssbbbbbbbbbbbbbbbbbbbpo   ",
    "    osssbbbbbbbbbbbbbbbbbbbpo   ",
    "    osssbbbbbbbbbbbbbbbbbbbpo   ",
    "    osssbbbbbbbbbbbbbbbbbbbpo   ",
    "    osssbbbwwwwwwwwwwwwwbbbpo   ",
    "    osssbbbwwwwwwwwwwwwwbbbpo   ",
    "    osssbbbwwwwwwwwwwwwwbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbwwwbbbbbbbbpo   ",
    "    osssbbbbbbbbbbbbbbbbbbbpo   ",
    "    osssbbbbbbbbbbbbbbbbbbbpo   ",
    "    osssbbbbbbbbbbbbbbbbbbbpo   ",
    "    osssbbbbbbbbbbbbbbbbbbbpo   ",
    "    osssbbbbbbbbbbbbbbbbbbb     ",
    "    oooooooooooooooooooooooo    ",
    "                                ",
    "                                "
};

}  // namespace valnor
