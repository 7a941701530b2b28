/*
 * Reads text traits from a small line-based format and applies them to the current port. Load
 * fetches the resource and hands it to Parse, which splits each line with Words and converts the
 * arguments with Number. Parsing is strict: an unknown key, a wrong argument count or a bad number
 * voids the whole text instead of falling back to defaults.
 */
#include "UTextTraits.h"

#include "ResourceFiles.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

bool Number(std::string_view s, long& out)
{
    int base = 10;
    bool negative = false;
    if (s.starts_with('-')) {
        negative = true;
        s.remove_prefix(1);
    }
    // from_chars does not accept a 0x prefix, so it is stripped here and selects base 16.
    if (s.starts_with("0x") || s.starts_with("0X")) {
        base = 16;
        s.remove_prefix(2);
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    // Trailing characters are an error too: 12pt is refused, not read as 12.
    if (ec != std::errc{} || end != s.data() + s.size()) {
        return false;
    }
    out = negative ? -out : out;
    return true;
}

// The returned views point into the caller's text and are valid only as long as it is. Carriage
// return counts as a blank, so files with CRLF line ends parse alike.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) {
            ++at;
        }
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') {
            ++end;
        }
        if (end > at) {
            words.push_back(line.substr(at, end - at));
        }
        at = end;
    }
    return words;
}

}  // namespace

namespace UTextTraits {

std::optional<STextTraits> Parse(std::string_view inText)
{
    STextTraits traits;
    while (!inText.empty()) {
        const size_t eol = inText.find('\n');
        std::string_view line = inText.substr(0, eol);
        // A last line without a newline takes all that remains, which ends the loop.
        inText.remove_prefix(eol == std::string_view::npos ? inText.size() : eol + 1);
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const auto words = Words(line);
        // Blank and comment-only lines end up here.
        if (words.empty()) {
            continue;
        }
        std::vector<long> n;
        // Arguments start at word 1: "color 0 0xFFFF 0" gives n = {0, 65535, 0}.
        for (size_t i = 1; i < words.size(); ++i) {
            long v = 0;
            if (!Number(words[i], v)) {
                return std::nullopt;
            }
            n.push_back(v);
        }
        const std::string_view key = words[0];
        // Ranges are part of the match, so "size 600" falls through to the final else and fails. A
        // repeated key overrides the earlier one.
        if (key == "font" && n.size() == 1) {
            traits.font = SInt16(n[0]);
        } else if (key == "size" && n.size() == 1 && n[0] >= 0 && n[0] < 512) {
            traits.size = SInt16(n[0]);
        } else if (key == "style" && n.size() == 1 && n[0] >= 0 && n[0] < 256) {
            traits.style = Style(n[0]);
        } else if (key == "color" && n.size() == 3) {
            traits.color = RGBColor{UInt16(n[0]), UInt16(n[1]), UInt16(n[2])};
        } else if (key == "justification" && n.size() == 1) {
            traits.justification = SInt16(n[0]);
        } else {
            return std::nullopt;
        }
    }
    return traits;
}

std::optional<STextTraits> Load(ResIDT inTraitsID)
{
    // ID 0 needs no file and cannot fail.
    if (inTraitsID == 0) {
        return STextTraits{};
    }
    const auto text = ReadResourceFile(ResourcePath("TextTraits", inTraitsID, "traits"));
    if (!text) {
        return std::nullopt;
    }
    // The traits hold plain values and no views, so they outlive the text.
    return Parse(*text);
}

// Justification is not applied here; it remains in the traits for the code that draws the text.
// The previous port settings are not saved.
void SetPortTextTraits(const STextTraits& inTraits)
{
    TextFont(inTraits.font);
    TextSize(inTraits.size);
    TextFace(inTraits.style);
    RGBForeColor(&inTraits.color);
}

}  // namespace UTextTraits
