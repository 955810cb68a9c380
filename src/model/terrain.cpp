// SPDX-License-Identifier: MIT
#include "model/terrain.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/terrain_names.h"
#include "base/text_mark.h"

namespace {

// Converts between terrain codes, map-file characters, screen glyphs and words, and searches,
// replaces and counts packed cell bytes. Lookups go through one table indexed by terrain code and
// a second table of menu names indexed the same way. ParseCellMatch and ParseCellChange turn typed
// rules into a CellMatch and a CellChange; these work on one cell directly, or go to CellReplace,
// whose constructor reduces them to byte masks and bounds that ApplyTo runs over rows. A cell's
// terrain bits can hold 13 to 15, for which the tables have no entry, so a code taken from a cell
// is checked before it indexes them.
struct TerrainKind {
    char fileChar;
    char glyph;
    COLORREF color;
    const char* name;
};

constexpr COLORREF kGrey = RGB(200, 200, 200);
constexpr COLORREF kShallowWater = RGB(0, 255, 255);
constexpr COLORREF kDeepWater = RGB(0, 0, 200);

// The catalogue, indexed by TerrainCode. Water's colour also depends on the elevation.
constexpr std::array<TerrainKind, TERRAIN_COUNT> kCatalogue{{
    {'.', ' ', kGrey, CORVANE_TRANSLATE_NOOP("Terrain", "Clear")},
    {'\'', '\'', RGB(0, 200, 0), CORVANE_TRANSLATE_NOOP("Terrain", "Light Woods")},
    {'"', '"', RGB(0, 150, 0), CORVANE_TRANSLATE_NOOP("Terrain", "Heavy Woods")},
    {'^', '^', RGB(150, 150, 0), CORVANE_TRANSLATE_NOOP("Terrain", "Mountain")},
    {'~', '~', kShallowWater, CORVANE_TRANSLATE_NOOP("Terrain", "Water")},
    {'%', '%', RGB(255, 255, 0), CORVANE_TRANSLATE_NOOP("Terrain", "Rough")},
    {'@', '@', RGB(255, 255, 255), CORVANE_TRANSLATE_NOOP("Terrain", "Building")},
    {'#', '#', kGrey, CORVANE_TRANSLATE_NOOP("Terrain", "Pavement")},
    {'+', '+', RGB(255, 255, 255), CORVANE_TRANSLATE_NOOP("Terrain", "Suspension Bridge")},
    {'=', '=', RGB(255, 255, 255), CORVANE_TRANSLATE_NOOP("Terrain", "Wall")},
    {'&', '&', RGB(255, 0, 0), CORVANE_TRANSLATE_NOOP("Terrain", "Fire")},
    {':', ':', RGB(150, 150, 150), CORVANE_TRANSLATE_NOOP("Terrain", "Smoke")},
    {'-', '-', RGB(255, 255, 255), CORVANE_TRANSLATE_NOOP("Terrain", "Ice")},
}};

}  // namespace

// Searches the catalogue from code 0 up, so '#' gives 7. A character that is in no entry gives -1.
int TerrainFromChar(char c)
{
    for (int code = 0; code < TERRAIN_COUNT; ++code)
        if (kCatalogue[code].fileChar == c)
            return code;
    return -1;
}

// The result is an int so that -1 can stand apart from the characters. Codes 13 to 15, which a
// cell can hold, have no entry and give -1 too.
int TerrainToChar(int code)
{
    if (code < 0 || code >= TERRAIN_COUNT)
        return -1;
    return kCatalogue[code].fileChar;
}

char GetTerrainGlyph(MapCell cell, COLORREF& color)
{
    const int code = CellTerrain(cell);
    // A cell's code is four bits, so it cannot be negative and the upper bound is test enough. The
    // colour is still set, as the caller may draw with it.
    if (code >= TERRAIN_COUNT) {
        color = kGrey;
        return static_cast<char>(-1);
    }
    // Water is the one terrain whose colour is not settled by the table: elevations 0 and 1 keep
    // the shallow colour, 2 and up turn to the deep one.
    color = kCatalogue[code].color;
    if (code == TERRAIN_WATER && CellElevation(cell) > 1)
        color = kDeepWater;
    return kCatalogue[code].glyph;
}

std::string DescribeTerrain(MapCell cell)
{
    const int code = CellTerrain(cell);
    if (code >= TERRAIN_COUNT)
        return CORVANE_TRANSLATE_NOOP("Terrain", "Unknown");
    std::string text;
    // Level 0 is left out of the words: clear ground at 0 reads "Clear", at 3 "Level 3 Clear". The
    // longest prefix, "Level 15 ", takes 10 bytes with its end mark and fits the buffer.
    if (const int elevation = CellElevation(cell); elevation != 0) {
        char level[16];
        std::snprintf(level, sizeof level, "Level %d ", elevation);
        text = level;
    }
    return text + kCatalogue[code].name;
}

const char* TerrainName(int code)
{
    return code >= 0 && code < TERRAIN_COUNT ? kCatalogue[code].name : nullptr;
}

// The menu names are indexed by terrain code like the catalogue; a kind added to one table and not
// the other would shift or overrun the lookups, so the build stops here.
static_assert(std::size(kTerrainMenuNames) == TERRAIN_COUNT);

const char* TerrainMenuName(int code)
{
    return code >= 0 && code < TERRAIN_COUNT ? kTerrainMenuNames[code] : nullptr;
}


bool CellMatch::Matches(MapCell cell) const
{
    const int elevation = CellElevation(cell);
    return (terrain < 0 || CellTerrain(cell) == terrain) && elevation >= low && elevation <= high;
}

// The elevation is read from the old cell even when only the terrain changes. A shift stops at the
// ends instead of wrapping: 14 raised by 3 gives 15, and 2 lowered by 5 gives 0.
MapCell CellChange::Apply(MapCell cell) const
{
    const int t = terrain < 0 ? CellTerrain(cell) : terrain;
    int e = CellElevation(cell);
    if (elevation == set)
        e = value;
    else if (elevation == shift)
        e = std::clamp(e + value, 0, 15);
    return ComposeCell(t, e);
}

// Turns both rules into numbers that ApplyTo can use without branching. Parts of the change that
// are not asked for keep the members' defaults, which leave the terrain or the elevation as it
// was.
CellReplace::CellReplace(const CellMatch& match, const CellChange& change)
{
    m_anyTerrain = match.terrain < 0 ? 1 : 0;
    m_terrain = static_cast<unsigned char>(match.terrain & 0x0F);
    // A low bound above 15 becomes 16, which no four-bit elevation reaches, so such a search finds
    // nothing instead of being pulled back to 15.
    m_low = static_cast<unsigned char>(std::clamp(match.low, 0, 16));
    m_high = static_cast<unsigned char>(std::clamp(match.high, -1, 15) & 0xFF);
    if (match.high < 0) {
        // Finds nothing: no elevation lies between.
        m_low = 1;
        m_high = 0;
    }
    if (change.terrain >= 0) {
        // Keeping no bit of the old terrain and adding the new code replaces it; the level below
        // is set by the same pair of mask and value.
        m_keepTerrain = 0;
        m_setTerrain = static_cast<unsigned char>(change.terrain & 0x0F);
    }
    if (change.elevation == CellChange::set) {
        m_keepLevel = 0;
        m_setLevel = static_cast<unsigned char>(std::clamp(change.value, 0, 15));
    } else if (change.elevation == CellChange::shift) {
        // A step of 15 already spans the whole range, so the clamp loses nothing and lets the step
        // fit a byte. One of m_lower and m_raise is 0: a step of -3 gives 3 and 0.
        const int step = std::clamp(change.value, -15, 15);
        m_lower = static_cast<unsigned char>(std::max(-step, 0));
        m_raise = static_cast<unsigned char>(std::max(step, 0));
    }
}

long long CellReplace::Apply(MapCell* cells, int count) const
{
    return ApplyTo(cells, cells, count);
}

long long CellReplace::ApplyTo(const MapCell* from, MapCell* to, int count) const
{
    // Held in locals: a store through the byte pointer could otherwise change the members, and
    // the loop would not run on many hexes at a time.
    const unsigned char terrain = m_terrain, anyTerrain = m_anyTerrain, low = m_low, high = m_high;
    const unsigned char keepTerrain = m_keepTerrain, setTerrain = m_setTerrain;
    const unsigned char lower = m_lower, raise = m_raise, keepLevel = m_keepLevel,
                        setLevel = m_setLevel;
    // The single & and | evaluate both sides, so the cell takes no branch and hit comes out as 0
    // or 1.
    const auto replace = [=](unsigned char c, unsigned char& hit) {
        const unsigned char t = c & 0x0F;
        const unsigned char e = c >> 4;
        hit = static_cast<unsigned char>(((t == terrain) | anyTerrain) & (e >= low) &
                                         (e <= high));
        // Raising to m_lower before subtracting it stops the byte from wrapping below 0. Level 2
        // lowered by 5 becomes 5 - 5 = 0; level 14 raised by 3 becomes 17, which the min below
        // cuts to 15.
        const unsigned char raised =
            static_cast<unsigned char>(std::max(e, lower) - lower + raise);
        const unsigned char level = static_cast<unsigned char>(
            (std::min<unsigned char>(raised, 15) & keepLevel) | setLevel);
        const unsigned char made =
            static_cast<unsigned char>((level << 4) | (t & keepTerrain) | setTerrain);
        // Minus 1 as a byte is 0xFF and minus 0 is 0, so the mask picks the made cell for a hit
        // and the old one otherwise.
        const unsigned char mask = static_cast<unsigned char>(-hit);
        return static_cast<unsigned char>((made & mask) | (c & ~mask));
    };
    long long found = 0;
    // Blocks short enough for a byte-wide count, whole vectors long.
    constexpr int kBlock = 240;
    for (int start = 0; start < count; start += kBlock) {
        const MapCell* in = from + start;
        MapCell* out = to + start;
        const int n = std::min(count - start, kBlock);
        // Maps are mostly long stretches of one cell: such a block is one cell's work.
        unsigned char differ = 0;
        for (int x = 0; x < n; ++x)
            differ = static_cast<unsigned char>(differ | (in[x] ^ in[0]));
        // Every cell equals the first, so one result fills the block. It is worked out before
        // memset writes, which matters when from and to are the same row.
        if (differ == 0) {
            unsigned char hit = 0;
            std::memset(out, replace(in[0], hit), static_cast<std::size_t>(n));
            found += hit * n;
            continue;
        }
        // At most 240 hits are added, so the byte cannot overflow before it goes into the wide
        // total.
        unsigned char blockFound = 0;
        for (int x = 0; x < n; ++x) {
            unsigned char hit = 0;
            out[x] = replace(in[x], hit);
            blockFound = static_cast<unsigned char>(blockFound + hit);
        }
        found += blockFound;
    }
    return found;
}

namespace {

bool SameLetters(const std::string& a, const char* b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    // The casts matter: tolower takes a value in the range of unsigned char, and a plain char
    // above 127 may be negative.
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An elevation 0..15 in decimal digits.
bool ParseElevation(const std::string& text, int& value)
{
    // With one or two digits and nothing else, stoi below can neither throw nor overflow.
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != text.npos)
        return false;
    value = std::stoi(text);
    // A number such as 16 has been stored in value by the time it is refused, so callers parse
    // into a copy of their own.
    return value <= 15;
}

// Splits "TERRAIN:REST" at its last colon: no colon gives the whole text as the terrain.
bool Split(const std::string& text, std::string& terrain, std::string& rest)
{
    const std::size_t colon = text.rfind(':');
    terrain = text.substr(0, colon);
    rest = colon == text.npos ? std::string() : text.substr(colon + 1);
    // A colon with nothing after it, as in "water:", is refused, while ":5" passes with an empty
    // terrain.
    return colon == text.npos || !rest.empty();
}

}  // namespace

int TerrainFromMenuName(const std::string& name)
{
    for (int code = 0; code < TERRAIN_COUNT; ++code)
        if (SameLetters(name, kTerrainMenuNames[code]))
            return code;
    return -1;
}

bool ParseCellMatch(const std::string& text, CellMatch& match)
{
    std::string terrain;
    std::string rest;
    if (!Split(text, terrain, rest))
        return false;
    // Filled in apart and copied out at the end, so that a text refused halfway leaves the
    // caller's match as it was.
    CellMatch m;
    if (!SameLetters(terrain, "any") && (m.terrain = TerrainFromMenuName(terrain)) < 0)
        return false;
    if (!rest.empty()) {
        // A single elevation is a range of one: "any:4" gives 4 to 4, "any:2-5" gives 2 to 5, and
        // "any:5-2" is refused.
        const std::size_t dash = rest.find('-');
        if (dash == rest.npos) {
            if (!ParseElevation(rest, m.low))
                return false;
            m.high = m.low;
        } else if (!ParseElevation(rest.substr(0, dash), m.low) ||
                   !ParseElevation(rest.substr(dash + 1), m.high) || m.low > m.high) {
            return false;
        }
    }
    match = m;
    return true;
}

bool ParseCellChange(const std::string& text, CellChange& change)
{
    std::string terrain;
    std::string rest;
    if (!Split(text, terrain, rest))
        return false;
    CellChange c;
    if (!terrain.empty() && (c.terrain = TerrainFromMenuName(terrain)) < 0)
        return false;
    if (!rest.empty()) {
        // The sign tells a step from a level: ":3" sets elevation 3, ":+3" raises by 3, ":-3"
        // lowers by 3. Only the digits after it go to ParseElevation, which takes no sign.
        const bool sign = rest[0] == '+' || rest[0] == '-';
        if (!ParseElevation(sign ? rest.substr(1) : rest, c.value))
            return false;
        c.elevation = sign ? CellChange::shift : CellChange::set;
        if (rest[0] == '-')
            c.value = -c.value;
    }
    // A change that changes nothing is no change asked for.
    if (c.terrain < 0 && c.elevation == CellChange::keep)
        return false;
    change = c;
    return true;
}

// Counts whole bytes first and splits them into nibbles afterwards, so the loop over the cells
// does one addition each. A byte 0x24 seen 10 times adds 10 to terrain 4 and 10 to elevation 2.
// Totals build up over calls.
void CellTally::Add(const MapCell* cells, int count)
{
    std::array<long long, 256> bytes{};
    for (int x = 0; x < count; ++x)
        ++bytes[cells[x]];
    for (int b = 0; b < 256; ++b) {
        terrain[b & 0x0F] += bytes[b];
        elevation[b >> 4] += bytes[b];
    }
    total += count;
}

